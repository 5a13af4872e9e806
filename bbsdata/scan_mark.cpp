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
  // The mark is rewritten after every message: never through a link that
  // could point anywhere on the host.
  if (IsSymbolicLink(path)) return std::nullopt;
  auto file = DosFile::Open(path, OpenMode::ReadWrite);
  const auto here = std::source_location::current();
  if (!file) {
    file = DosFile::Open(path, OpenMode::Create);
    if (!file) return std::nullopt;
    uint64_t length = Overwrite(*file, kFreshMark, 0, here);
    return ScanMarkFile(std::move(*file), kFreshMark, length);
  }
  uint64_t length = file->Size(here);
  auto mark = ParseScanMark(FirstLine(*file));
  if (!mark) {
    length = Overwrite(*file, kFreshMark, length, here);
    mark = kFreshMark;
  }
  return ScanMarkFile(std::move(*file), *mark, length);
}

void ScanMarkFile::Write(int32_t number, std::source_location where) {
  length_ = Overwrite(file_, number, length_, where);
}

void ScanMarkFile::Close(std::source_location where) {
  if (file_.IsOpen()) file_.Close(where);
}
