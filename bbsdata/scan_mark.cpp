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

void Overwrite(DosFile& file, int32_t number, std::source_location where) {
  std::string digits = std::to_string(number);
  file.WriteAt(0, std::span(reinterpret_cast<const uint8_t*>(digits.data()), digits.size()), where);
  file.Truncate(digits.size(), where);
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
  if (!file) {
    file = DosFile::Open(path, OpenMode::Create);
    if (!file) return std::nullopt;
    Overwrite(*file, kFreshMark, std::source_location::current());
    return ScanMarkFile(std::move(*file), kFreshMark);
  }
  auto mark = ParseScanMark(FirstLine(*file));
  if (!mark) {
    Overwrite(*file, kFreshMark, std::source_location::current());
    mark = kFreshMark;
  }
  return ScanMarkFile(std::move(*file), *mark);
}

void ScanMarkFile::Write(int32_t number, std::source_location where) {
  Overwrite(file_, number, where);
}

void ScanMarkFile::Close(std::source_location where) {
  if (file_.IsOpen()) file_.Close(where);
}
