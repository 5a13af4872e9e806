/*
 * Reads, changes and extends the header and text files of a message base, on top of RecordFile and
 * DosFile. Headers travel one at a time or through a HeaderBlock: ReadBlock fills it, the caller
 * edits it in memory, and WriteChanged puts the marked headers back. The block holds its first
 * record number and one mark per header, so changes must be written before it is filled again.
 * Texts grow line by line, and Truncate takes lines back.
 */
#include "bbsdata/message_base.h"

#include <algorithm>
#include <cstdint>

#include "console/platform/dos_files.h"
#include "console/platform/run_time_error.h"

std::string MessageBasePath(std::string_view msgPath, std::string_view fileName,
                            std::string_view extension) {
  // The parts are joined as they are, so msgPath must already end in its separator.
  return std::string(msgPath) + std::string(fileName) + std::string(extension);
}

std::string BaseFileRefusal(std::string_view dosPath, int error) {
  if (error == 0 || error == DosError::kFileNotFound || error == DosError::kPathNotFound) return {};
  const std::vector<DirEntry> found =
      FindFiles(dosPath, FileAttr::kDirectory | FileAttr::kHidden | FileAttr::kArchive);
  if (found.empty()) return {};
  // The order goes from the most telling reason to the least: a directory or a read-only file is
  // named as such before the bare error code is considered.
  if (found[0].Attr & FileAttr::kDirectory) return "Not A File";
  if (found[0].Attr & FileAttr::kReadOnly) return "Read-Only";
  if (error == DosError::kAccessDenied) return "Access Denied";
  return "DOS Error " + std::to_string(error);
}

MessageHeader HeaderBlock::Header(size_t i) const {
  MessageHeader header;
  const uint8_t* from = Images() + i * MessageHeader::Size;
  std::copy(from, from + MessageHeader::Size, header.Raw.begin());
  return header;
}

void HeaderBlock::Replace(size_t i, const MessageHeader& header) {
  std::copy(header.Raw.begin(), header.Raw.end(), Images() + i * MessageHeader::Size);
  // The mark is set even when the new bytes equal the old, unlike SetFlag and ClearFlag.
  changed_[i] = 1;
}

Opened<MessageHeaderFile> MessageHeaderFile::Open(std::string_view msgPath,
                                                  std::string_view fileName) {
  auto file =
      RecordFile::Open(MessageBasePath(msgPath, fileName, kHeaderExtension), MessageHeader::Size);
  if (!file) return Opened<MessageHeaderFile>::FailedAs(file);
  return MessageHeaderFile(std::move(*file));
}

uint32_t MessageHeaderFile::Count(std::source_location where) {
  return file_.Count(where);
}

MessageHeader MessageHeaderFile::Read(uint32_t k, std::source_location where) {
  MessageHeader header;
  file_.Read(k, header.Raw, where);
  return header;
}

void MessageHeaderFile::Write(uint32_t k, const MessageHeader& header, std::source_location where) {
  file_.Write(k, header.Raw, where);
}

void MessageHeaderFile::Append(const MessageHeader& header, std::source_location where) {
  file_.Append(header.Raw, where);
}

bool MessageHeaderFile::ReadBlock(uint32_t first, uint32_t end, HeaderBlock& block,
                                  std::source_location where) {
  // The test comes before the subtraction, which would wrap round when first is past end. With
  // 1000 headers the blocks hold 402, 402 and 196, and a call at 1000 gets none.
  uint32_t n = first < end ? std::min(HeaderBlock::kHeaders, end - first) : 0;
  block.first_ = first;
  // This also sets the block's Size() and drops any marks not yet written.
  block.changed_.assign(n, 0);
  // The headers go where each lies at the same place within a page of
  // memory as within a page of the file: the system then copies every read
  // and every write of a run between two pages that line up, its fastest
  // copy, whatever the block's place in the base.
  constexpr size_t kPage = 4096;
  const size_t bytes = size_t(n) * MessageHeader::Size;
  // The spare page leaves room for a start up to 4095 bytes in. Growing may move the storage, so
  // its address is taken only afterwards.
  if (block.storage_.size() < bytes + kPage) block.storage_.resize(bytes + kPage);
  const size_t inFile = size_t(uint64_t(first) * MessageHeader::Size % kPage);
  const size_t inMemory = size_t(reinterpret_cast<std::uintptr_t>(block.storage_.data()) % kPage);
  // For first = 402 the file offset 131052 is 4076 into its page; storage that begins 16 into a
  // page gives at_ = 4060, and 16 + 4060 = 4076.
  block.at_ = (inFile + kPage - inMemory) % kPage;
  if (n == 0) return false;
  file_.ReadRun(first, std::span(block.Images(), bytes), where);
  return true;
}

size_t MessageHeaderFile::WriteChanged(HeaderBlock& block, std::source_location where) {
  size_t written = 0;
  size_t i = 0;
  while (i < block.Size()) {
    if (!block.changed_[i]) {
      ++i;
      continue;
    }
    // Marks 0 1 1 0 1 give two writes, headers 1 to 2 and header 4, and a result of 3.
    size_t runEnd = i;
    while (runEnd < block.Size() && block.changed_[runEnd]) block.changed_[runEnd++] = 0;
    std::span<const uint8_t> run(block.Images() + i * MessageHeader::Size,
                                 (runEnd - i) * MessageHeader::Size);
    file_.WriteRun(block.first_ + uint32_t(i), run, where);
    written += runEnd - i;
    i = runEnd;
  }
  return written;
}

void MessageHeaderFile::Close(std::source_location where) {
  if (file_.IsOpen()) file_.Close(where);
}

MessageTextFile::MessageTextFile(DosFile file)
    : file_(std::make_unique<DosFile>(std::move(file))) {}
// The moves and the destructor are defined here because the header only declares DosFile, and
// unique_ptr needs the full type to delete it.
MessageTextFile::MessageTextFile(MessageTextFile&&) noexcept = default;
MessageTextFile& MessageTextFile::operator=(MessageTextFile&&) noexcept = default;
MessageTextFile::~MessageTextFile() = default;

bool MessageTextFile::IsOpen() const {
  // A moved-from object holds no DosFile, hence the null test first.
  return file_ && file_->IsOpen();
}

Opened<MessageTextFile> MessageTextFile::Open(std::string_view msgPath, std::string_view fileName) {
  auto file =
      DosFile::Open(MessageBasePath(msgPath, fileName, kTextExtension), OpenMode::ReadWrite);
  if (!file) return Opened<MessageTextFile>::FailedAs(file);
  return MessageTextFile(std::move(*file));
}

int32_t MessageTextFile::NextTextStart(std::source_location where) {
  // TextStart counts from 1: an empty file gives 1, one of 500 bytes 501. Take it before the first
  // AppendLine of the text.
  return int32_t(file_->Size(where) + 1);
}

uint16_t MessageTextFile::AppendLine(std::string_view text, std::source_location where) {
  // The length must fit one byte. A text of 300 characters is cut to 255 and adds 256 bytes; an
  // empty one adds a single zero byte and returns 1.
  size_t length = std::min(text.size(), kMaxLine);
  std::vector<uint8_t> bytes(length + 1);
  bytes[0] = uint8_t(length);
  std::copy(text.begin(), text.begin() + std::ptrdiff_t(length), bytes.begin() + 1);
  file_->Append(bytes, where);
  return uint16_t(length + 1);
}

uint64_t MessageTextFile::Size(std::source_location where) {
  return file_->Size(where);
}

void MessageTextFile::Truncate(uint64_t size, std::source_location where) {
  // The size to pass is one from Size() before the append, not NextTextStart, which is one higher.
  file_->Truncate(size, where);
}

void MessageTextFile::Close(std::source_location where) {
  if (IsOpen()) file_->Close(where);
}
