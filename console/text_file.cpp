// DOS text files, read and written through a 64 KB buffer.
#include "console/text_file.h"

#include <algorithm>
#include <span>
#include <string>

#include "console/file_message.h"
#include "console/platform/dos_files.h"
#include "console/platform/run_time_error.h"
#include "console/stop_request.h"

namespace {

constexpr size_t kBufferSize = size_t{64} * 1024;
constexpr size_t kMaxLine = 255;  // the longest string a line reads into
constexpr char kCtrlZ = 0x1A;

std::span<const uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

}  // namespace

TextReader::TextReader(DosFile file, uint64_t maxBytes)
    : file_(std::make_unique<DosFile>(std::move(file))), maxBytes_(maxBytes) {}
TextReader::TextReader(TextReader&&) noexcept = default;
TextReader& TextReader::operator=(TextReader&&) noexcept = default;
TextReader::~TextReader() = default;

void TextReader::Close(std::source_location where) {
  file_->Close(where);
}

Opened<TextReader> TextReader::Open(std::string_view dosPath, uint64_t maxBytes) {
  auto file = DosFile::Open(dosPath, OpenMode::ReadOnly);
  if (!file) return Opened<TextReader>::FailedAs(file);
  return TextReader(std::move(*file), maxBytes);
}

Opened<TextReader> TextReader::OpenHost(const std::string& hostPath, uint64_t maxBytes) {
  auto file = DosFile::OpenHost(hostPath);
  if (!file) return Opened<TextReader>::FailedAs(file);
  return TextReader(std::move(*file), maxBytes);
}

// Keeps what is not read yet and adds the next block of the file; Ctrl-Z
// ends the text there, whatever follows it.
bool TextReader::Fill(std::source_location where) {
  buffer_.erase(0, at_);
  at_ = 0;
  if (ended_) return !buffer_.empty();
  size_t kept = buffer_.size();
  if (offset_ >= maxBytes_) {
    // As much as the reader takes: whatever follows is not read at all.
    uint8_t more = 0;
    cut_ = file_->ReadAt(offset_, std::span(&more, 1), where) == 1;
    ended_ = true;
    return !buffer_.empty();
  }
  const size_t want = size_t(std::min<uint64_t>(kBufferSize, maxBytes_ - offset_));
  buffer_.resize(kept + want);
  auto block = std::span(reinterpret_cast<uint8_t*>(buffer_.data()) + kept, want);
  size_t got = file_->ReadAt(offset_, block, where);
  offset_ += got;
  buffer_.resize(kept + got);
  if (got == 0) ended_ = true;
  if (size_t stop = buffer_.find(kCtrlZ, kept); stop != std::string::npos) {
    buffer_.resize(stop);
    ended_ = true;
  }
  return !buffer_.empty();
}

bool TextReader::ReadLine(std::string& line, std::source_location where) {
  line.clear();
  bool any = false;
  while (at_ < buffer_.size() || Fill(where)) {
    char ch = buffer_[at_++];
    any = true;
    if (ch == '\n') return true;
    if (ch == '\r') {
      // CR LF, or a CR alone, ends the line.
      if (at_ < buffer_.size() || Fill(where)) {
        if (buffer_[at_] == '\n') ++at_;
      }
      return true;
    }
    // The rest of a line longer than a string can hold is skipped.
    if (line.size() < kMaxLine) line += ch;
  }
  return any;
}

TextWriter::TextWriter(DosFile file) : file_(std::make_unique<DosFile>(std::move(file))) {}
TextWriter::TextWriter(TextWriter&&) noexcept = default;
TextWriter& TextWriter::operator=(TextWriter&&) noexcept = default;

Opened<TextWriter> TextWriter::Create(std::string_view dosPath, const FileCheck& check) {
  auto file = DosFile::Open(dosPath, OpenMode::Create, check);
  if (!file) return Opened<TextWriter>::FailedAs(file);
  return TextWriter(std::move(*file));
}

namespace {

// A DOS editor leaves a Ctrl-Z after the last line; lines appended after it
// would be invisible to TYPE and to most readers. As the DOS runtime's
// Append did, the marks at the end go before anything is added, through the
// descriptor that then appends.
void DropTrailingEndMarks(DosFile& file) {
  // The size is read once: another node may append to the log meanwhile,
  // and its line must not be cut off as if it were a mark.
  const uint64_t size = file.Size();
  uint64_t end = size;
  uint8_t block[128];
  while (end > 0) {
    size_t take = size_t(std::min<uint64_t>(end, sizeof block));
    size_t got = file.ReadAt(end - take, std::span(block, take));
    size_t marks = 0;
    while (marks < got && block[got - 1 - marks] == uint8_t(kCtrlZ)) ++marks;
    end -= marks;
    if (marks < take) break;
  }
  if (end < size) file.Truncate(end);
}

}  // namespace

Opened<TextWriter> TextWriter::Append(std::string_view dosPath, const FileCheck& check) {
  auto file = DosFile::Open(dosPath, OpenMode::Append, check);
  if (!file) return Opened<TextWriter>::FailedAs(file);
  DropTrailingEndMarks(*file);
  return TextWriter(std::move(*file));
}

Opened<TextWriter> TextWriter::AppendOrCreate(std::string_view dosPath, const FileCheck& check) {
  auto appended = Append(dosPath, check);
  if (appended || appended.Error() != DosError::kFileNotFound) return appended;
  auto file = DosFile::Open(dosPath, OpenMode::CreateNew, check);
  if (file) return TextWriter(std::move(*file));
  // Another program made it meanwhile, or it cannot be made at all: then
  // the reason it could not be made is the one to report.
  appended = Append(dosPath, check);
  if (appended || appended.Error() != DosError::kFileNotFound) return appended;
  return Opened<TextWriter>::FailedAs(file);
}

TextWriter::~TextWriter() {
  if (!file_ || !file_->IsOpen()) return;
  StopHold hold;  // a destructor is no place for a requested stop to end the run
  try {
    Flush(std::source_location::current());
  } catch (const RunTimeError&) {
    // Quietly, as documented: a writer that mattered was closed by Close.
  }
}

void TextWriter::Write(std::string_view text, std::source_location where) {
  pending_ += text;
  if (pending_.size() >= kBufferSize) Flush(where);
}

void TextWriter::WriteLine(std::string_view text, std::source_location where) {
  pending_ += text;
  pending_ += "\r\n";
  if (pending_.size() >= kBufferSize) Flush(where);
}

void TextWriter::Flush(std::source_location where) {
  if (pending_.empty()) return;
  file_->Append(Bytes(pending_), where);
  pending_.clear();
}

void TextWriter::Close(std::source_location where) {
  Flush(where);
  file_->Close(where);
}

TextWriter CreateTextFile(std::string_view dosPath, std::source_location where) {
  Opened<TextWriter> file = TextWriter::Create(dosPath);
  if (!file) {
    throw RunTimeError(
        file.Error(),
        "cannot create " + FileMessage(dosPath, dosPath, file.Error(), FileUse::Create), where);
  }
  return std::move(*file);
}
