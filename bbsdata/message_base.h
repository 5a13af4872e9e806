// A Renegade message base: the header file (FileName + ".HDR", an array of
// 326-byte MessageHeaders) and the text file (FileName + ".DAT", the texts as
// runs of length-prefixed lines), both in MsgPath; private mail is the base
// "EMAIL". This program never creates or reorders either file: it appends
// new messages and rewrites headers in place, and shortens a text file only
// to take back the text of its own post when the post failed.
//
// A nightly run reads every header of every area, so headers are read in
// blocks of about 128 KB and only those that changed are written back, each
// run of adjacent changed headers with one write:
//
//   HeaderBlock block;
//   for (uint32_t first = 0; headers.ReadBlock(first, count, block); first += block.Size()) {
//     for (size_t i = 0; i < block.Size(); ++i) {
//       MessageHeader h = block.Header(i);
//       if (...) { h.SetFlag(MessageStatus::Deleted); block.Replace(i, h); }
//     }
//     headers.WriteChanged(block);
//   }
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <source_location>
#include <span>
#include <string_view>
#include <vector>

#include "bbsdata/byte_buffer.h"
#include "bbsdata/message_header.h"
#include "console/record_file.h"

class DosFile;

// A block of adjacent headers as read, with a mark on each one replaced.
class HeaderBlock {
 public:
  static constexpr uint32_t kHeaders = size_t{128} * 1024 / MessageHeader::Size;  // 402

  uint32_t First() const { return first_; }  // record number of header 0 of the block
  size_t Size() const { return changed_.size(); }
  MessageHeader Header(size_t i) const;
  // Stores a changed header in place of header i, to be written back.
  void Replace(size_t i, const MessageHeader& header);
  bool Changed(size_t i) const { return changed_[i] != 0; }
  // The image of header i, for looking at a few fields without a copy: a
  // nightly run looks at every header and changes only some.
  std::span<const uint8_t, MessageHeader::Size> Image(size_t i) const {
    return std::span<const uint8_t, MessageHeader::Size>(Images() + i * MessageHeader::Size,
                                                         MessageHeader::Size);
  }
  // The three fields of header i that a deletion by age looks at in every
  // header, each read with one load where the host is little-endian.
  uint32_t DateStamp(size_t i) const { return Field<uint32_t>(i, HeaderLayout::DateStamp); }
  uint16_t TextLength(size_t i) const { return Field<uint16_t>(i, HeaderLayout::TextLength); }
  uint8_t Status(size_t i) const { return StatusOf(i); }
  // Sets or clears the given MessageStatus bits of header i in its image
  // (the other 325 bytes stay as read) and marks it to be written back when
  // that changed its bytes; true when it did.
  bool SetFlag(size_t i, uint8_t flag) { return PutStatus(i, uint8_t(StatusOf(i) | flag)); }
  bool ClearFlag(size_t i, uint8_t flag) { return PutStatus(i, uint8_t(StatusOf(i) & ~flag)); }

 private:
  friend class MessageHeaderFile;
  template <class Word>
  Word Field(size_t i, size_t at) const {
    const uint8_t* p = Images() + i * MessageHeader::Size + at;
    if constexpr (std::endian::native == std::endian::little) {
      Word w;
      std::memcpy(&w, p, sizeof w);
      return w;
    } else {
      Word w = 0;
      for (size_t k = 0; k < sizeof w; ++k) w = Word(w | Word(p[k]) << (8 * k));
      return w;
    }
  }
  uint8_t StatusOf(size_t i) const {
    return Images()[i * MessageHeader::Size + HeaderLayout::Status];
  }
  bool PutStatus(size_t i, uint8_t status) {
    uint8_t& stored = Images()[i * MessageHeader::Size + HeaderLayout::Status];
    if (stored == status) return false;
    stored = status;
    changed_[i] = 1;
    return true;
  }
  const uint8_t* Images() const { return storage_.data() + at_; }
  uint8_t* Images() { return storage_.data() + at_; }
  uint32_t first_ = 0;
  ByteBuffer storage_;  // read before it is looked at: a page more than the headers
  size_t at_ = 0;       // where in it the headers begin (see ReadBlock)
  std::vector<uint8_t> changed_;
};

class MessageHeaderFile {
 public:
  // MsgPath + fileName + ".HDR", which must exist; nothing when it cannot be
  // opened, so the job reports it in its own words.
  static Opened<MessageHeaderFile> Open(std::string_view msgPath, std::string_view fileName);

  // Whole headers only: a partial tail is never counted or read.
  uint32_t Count(std::source_location where = std::source_location::current());
  MessageHeader Read(uint32_t k, std::source_location where = std::source_location::current());
  void Write(uint32_t k, const MessageHeader& header,
             std::source_location where = std::source_location::current());
  void Append(const MessageHeader& header,
              std::source_location where = std::source_location::current());

  // Reads headers first .. min(first + HeaderBlock::kHeaders, end) - 1 into
  // the block with one read, clearing its marks; false (and an empty block)
  // when first >= end. Pass the count taken at the start as end.
  bool ReadBlock(uint32_t first, uint32_t end, HeaderBlock& block,
                 std::source_location where = std::source_location::current());
  // Writes the replaced headers of the block back in place, one write per
  // run of adjacent ones, and clears the marks. Returns how many were written.
  size_t WriteChanged(HeaderBlock& block,
                      std::source_location where = std::source_location::current());
  // This program's own lock on header k (RecordFile::LockRecord), for a
  // read-check-write that another run may make at the same moment.
  RecordLock LockHeader(uint32_t k, std::source_location where = std::source_location::current()) {
    return file_.LockRecord(k, where);
  }

  void Close(std::source_location where = std::source_location::current());
  bool IsOpen() const { return file_.IsOpen(); }
  const std::string& Name() const { return file_.Name(); }

 private:
  explicit MessageHeaderFile(RecordFile file) : file_(std::move(file)) {}
  RecordFile file_;
};

class MessageTextFile {
 public:
  static constexpr size_t kMaxLine = 255;

  // MsgPath + fileName + ".DAT", which must exist; nothing when it cannot be
  // opened.
  static Opened<MessageTextFile> Open(std::string_view msgPath, std::string_view fileName);

  // The TextStart of a text appended now: the file size plus 1.
  int32_t NextTextStart(std::source_location where = std::source_location::current());
  // Appends one line (length byte, then the characters; cut at 255) at the
  // end of the file and returns the bytes added, length + 1, which the caller
  // adds to the header's TextLength.
  uint16_t AppendLine(std::string_view text,
                      std::source_location where = std::source_location::current());
  // The file's length in bytes, and the file cut back to a length it had:
  // for a post that failed after its text was appended, so that no text is
  // left that no header points at.
  uint64_t Size(std::source_location where = std::source_location::current());
  void Truncate(uint64_t size, std::source_location where = std::source_location::current());

  void Close(std::source_location where = std::source_location::current());
  bool IsOpen() const;

  MessageTextFile(MessageTextFile&&) noexcept;
  MessageTextFile& operator=(MessageTextFile&&) noexcept;
  ~MessageTextFile();

 private:
  explicit MessageTextFile(DosFile file);
  std::unique_ptr<DosFile> file_;
};

// The extensions of a base's files: the headers, the texts and the BBS's
// own scan data; all three, in the order they are renamed and removed.
inline constexpr std::string_view kHeaderExtension = ".HDR";
inline constexpr std::string_view kTextExtension = ".DAT";
inline constexpr std::string_view kScanExtension = ".SCN";
inline constexpr std::array<std::string_view, 3> kBaseExtensions = {kHeaderExtension,
                                                                    kTextExtension, kScanExtension};

// The DOS path of one file of a base: MsgPath + file name + extension.
std::string MessageBasePath(std::string_view msgPath, std::string_view fileName,
                            std::string_view extension);

// Why a base file that is there would not open for reading and writing, in
// the sysop's words ("Read-Only", "Access Denied", "Not A File"), given the
// DOS error of the open; empty when the file is simply missing.
std::string BaseFileRefusal(std::string_view dosPath, int error);
