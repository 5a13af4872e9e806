#include "bbsdata/scan_mark.h"

#include <array>
#include <span>

#include "console/text_helpers.h"

namespace {
constexpr int16_t kFreshMark = 1;

// The first line of the file: up to a line end or a Ctrl-Z.
std::string FirstLine(DosFile& file) {
  std::array<uint8_t, 256> buffer{};
  size_t got = file.ReadAt(0, buffer);
  std::string line;
  for (size_t i = 0; i < got; ++i) {
    char ch = char(buffer[i]);
    if (ch == '\r' || ch == '\n' || ch == '\x1a') break;
    line += ch;
  }
  return line;
}

// Makes the file hold just the number; returns its new length. The file is
// cut only when it held more than the digits: the twit filter rewrites the
// mark after every message, and the numbers mostly keep their width.
uint64_t Overwrite(DosFile& file, int32_t number, uint64_t oldLength, std::source_location where) {
  std::string digits = std::to_string(number);
  file.WriteAt(0, std::span(reinterpret_cast<const uint8_t*>(digits.data()), digits.size()), where);
  if (oldLength > digits.size()) file.Truncate(digits.size(), where);
  return digits.size();
}
}  // namespace

std::string ScanMarkPath(std::string_view directory) {
  std::string path(directory);
  if (!path.empty() && path.back() != '\\' && path.back() != ':') path += '\\';
  return path + std::string(kScanMarkFileName);
}

std::optional<int16_t> ParseScanMark(std::string_view text) {
  auto value = ParseInteger(text, INT16_MIN, INT16_MAX);
  if (!value) return std::nullopt;
  return int16_t(*value);
}

std::optional<ScanMarkFile> ScanMarkFile::Open(std::string_view directory) {
  std::string path = ScanMarkPath(directory);
  const auto here = std::source_location::current();
  // The mark is rewritten after every message: never through a link that
  // could point anywhere on the host, and a mark not read is no mark to scan
  // above, so the area is not scanned at all.
  if (IsSymbolicLink(path)) {
    throw RunTimeError(DosError::kAccessDenied, path + ": a link, not rewritten through", here);
  }
  int error = 0;
  auto file = DosFile::Open(path, OpenMode::ReadWrite, &error);
  if (!file && error == DosError::kAccessDenied) {
    // A read-only mark still tells where to go on; its first rewrite fails.
    if (auto readOnly = DosFile::Open(path, OpenMode::ReadOnly)) {
      auto mark = ParseScanMark(FirstLine(*readOnly));
      if (!mark) throw RunTimeError(error, path + ": cannot rewrite the scan mark", here);
      return ScanMarkFile(std::move(*readOnly), *mark, 0, error);
    }
  }
  if (!file) {
    file = DosFile::Open(path, OpenMode::Create, &error);
    if (!file && error == DosError::kPathNotFound) return std::nullopt;
    if (!file) throw RunTimeError(error, path + ": cannot create the scan mark", here);
    uint64_t length = Overwrite(*file, kFreshMark, 0, here);
    return ScanMarkFile(std::move(*file), kFreshMark, length, 0);
  }
  uint64_t length = file->Size(here);
  auto mark = ParseScanMark(FirstLine(*file));
  if (!mark) {
    length = Overwrite(*file, kFreshMark, length, here);
    mark = kFreshMark;
  }
  return ScanMarkFile(std::move(*file), *mark, length, 0);
}

void ScanMarkFile::Write(int32_t number, std::source_location where) {
  if (writeError_ != 0) {
    throw RunTimeError(writeError_, file_.Name() + ": cannot rewrite the scan mark", where);
  }
  length_ = Overwrite(file_, number, length_, where);
}

void ScanMarkFile::Close(std::source_location where) {
  if (file_.IsOpen()) file_.Close(where);
}
