// Text read from the BBS's files: area names, paths and file names, twit
// names, user names. They are CP437 bytes that may hold anything, CR, LF,
// backspace, bell and escape included, so they have their own type. Only
// the writers that show every byte as its glyph take it (WriteData,
// WritePipedData, the line editor, the missing-file notice); teletype output
// (WritePiped, WriteText, WriteChar) does not, so no screen can obey a
// control byte from a file by accident. Where the bytes are not shown (file
// names, log lines, comparisons) Bytes() hands them on, visibly.
#pragma once

#include <string>
#include <string_view>
#include <utility>

class BbsText {
 public:
  BbsText() = default;
  explicit BbsText(std::string bytes) : bytes_(std::move(bytes)) {}
  explicit BbsText(std::string_view bytes) : bytes_(bytes) {}

  const std::string& Bytes() const { return bytes_; }
  bool empty() const { return bytes_.empty(); }
  size_t size() const { return bytes_.size(); }

  friend bool operator==(const BbsText&, const BbsText&) = default;
  friend bool operator==(const BbsText& text, std::string_view bytes) {
    return text.bytes_ == bytes;
  }

 private:
  std::string bytes_;
};

// The helpers that keep BBS text what it is: without its colour codes, in
// upper case (a-z only), cut to a length.
BbsText StripCodes(const BbsText& text);
BbsText UpperCase(const BbsText& text);
BbsText CutText(const BbsText& text, size_t max);
