// The DOS text files the jobs read and write: reports and bulletins the sysop
// names, AREAS.BBS, the text of a post, the activity log. CR LF line ends on
// write; CR LF or LF on read, lines of at most 255 characters (the rest of a
// longer line is skipped), and the end of the text at Ctrl-Z.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <source_location>
#include <string>
#include <string_view>

#include "console/model/opened.h"

class DosFile;  // the file layer's open file (console/platform/dos_files.h)

class TextReader {
 public:
  // Only an ordinary file opens (never a FIFO, device or link, which could
  // feed a reader for ever). At most maxBytes of it are read: past them the
  // text ends there and Cut() says so.
  static Opened<TextReader> Open(std::string_view dosPath, uint64_t maxBytes = kUnlimited);
  // A host path taken exactly as given (DosFile::OpenHost).
  static Opened<TextReader> OpenHost(const std::string& hostPath, uint64_t maxBytes = kUnlimited);
  static constexpr uint64_t kUnlimited = UINT64_MAX;
  // The next line without its line end; false at the end of the text.
  bool ReadLine(std::string& line, std::source_location where = std::source_location::current());
  // Whether the text went on past maxBytes.
  bool Cut() const { return cut_; }
  void Close(std::source_location where = std::source_location::current());

  TextReader(TextReader&&) noexcept;
  TextReader& operator=(TextReader&&) noexcept;
  ~TextReader();

 private:
  TextReader(DosFile file, uint64_t maxBytes);
  bool Fill(std::source_location where);
  std::unique_ptr<DosFile> file_;
  uint64_t maxBytes_;
  std::string buffer_;
  size_t at_ = 0;
  uint64_t offset_ = 0;
  bool ended_ = false;
  bool cut_ = false;
};

class TextWriter {
 public:
  // Create makes the file, or empties an existing one once it passed its
  // checks (an ordinary file, and `check`); Append opens an existing one at
  // its end, after dropping the Ctrl-Z bytes that end it, as DOS Append did.
  static Opened<TextWriter> Create(std::string_view dosPath, const FileCheck& check = {});
  static Opened<TextWriter> Append(std::string_view dosPath, const FileCheck& check = {});
  // Append, making the file first when there is none. Never truncates: two
  // programs that find no file at once both end up appending to one.
  static Opened<TextWriter> AppendOrCreate(std::string_view dosPath, const FileCheck& check = {});
  TextWriter(TextWriter&&) noexcept;
  TextWriter& operator=(TextWriter&&) noexcept;
  ~TextWriter();  // writes out what is buffered, quietly

  // Both buffer; once 64 KB are waiting they go to the file and can throw.
  void Write(std::string_view text, std::source_location where = std::source_location::current());
  void WriteLine(std::string_view text,  // text, then CR LF
                 std::source_location where = std::source_location::current());
  // Hands the text to the system and closes; failures throw RunTimeError.
  void Close(std::source_location where = std::source_location::current());

 private:
  explicit TextWriter(DosFile file);
  void Flush(std::source_location where);
  std::unique_ptr<DosFile> file_;
  std::string pending_;
};

// Creates (or empties) a text file to write; one that cannot be made is a
// run-time error, reported at the caller's place.
TextWriter CreateTextFile(std::string_view dosPath,
                          std::source_location where = std::source_location::current());
