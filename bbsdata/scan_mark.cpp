#include "bbsdata/scan_mark.h"

#include <array>
#include <span>
#include <vector>

#include "bbsdata/msg_file_header.h"
#include "console/platform/dos_directory.h"
#include "console/platform/dos_files.h"
#include "console/platform/run_time_error.h"
#include "console/text_helpers.h"
#include "console/what_if_run.h"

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

ScanMarkFile::ScanMarkFile(DosFile file, int16_t mark, uint64_t length, int writeError)
    : file_(std::make_unique<DosFile>(std::move(file))),
      mark_(mark),
      length_(length),
      writeError_(writeError) {}
ScanMarkFile::ScanMarkFile(ScanMarkFile&&) noexcept = default;
ScanMarkFile& ScanMarkFile::operator=(ScanMarkFile&&) noexcept = default;
ScanMarkFile::~ScanMarkFile() = default;

bool ScanMarkFile::IsOpen() const {
  return file_ && file_->IsOpen();
}

std::optional<ScanMarkFile> ScanMarkFile::Open(std::string_view directory) {
  auto folder = DosDirectory::Open(directory);
  if (!folder) return std::nullopt;
  return OpenIn(*folder, folder->ListNames("*.*"));
}

std::optional<ScanMarkFile> ScanMarkFile::Open(MsgDirectory& directory) {
  return OpenIn(directory.Directory(), directory.Files());
}

std::optional<ScanMarkFile> ScanMarkFile::OpenIn(DosDirectory& folder,
                                                 const std::vector<std::string>& listing) {
  const std::string path = folder.Name() + std::string(kScanMarkFileName);
  const auto here = std::source_location::current();
  // One search of the directory finds the mark whatever its case; every
  // later open names it exactly, so a directory of thousands of messages is
  // not read again for it.
  std::vector<std::string> found;
  for (const std::string& name : listing) {
    if (MatchesDosPattern(kScanMarkFileName, name)) {
      found.push_back(name);
      break;
    }
  }
  if (found.empty()) {
    // Nothing of that name may be there, not even a link to nowhere. The
    // listing said no name in any case is: the directory is not read again.
    auto file = folder.OpenFile(kScanMarkFileName, OpenMode::CreateNew, {}, NameMatch::AsListed);
    if (file) {
      uint64_t length = Overwrite(*file, kFreshMark, 0, here);
      return ScanMarkFile(std::move(*file), kFreshMark, length, 0);
    }
    // Another run on another node may have just created it; or a link, a
    // FIFO or a directory holds the name (the open below says which).
    // (A what-if run finds the mark another area of the same directory made
    // in memory by opening it.)
    std::optional<std::string> now = folder.Find(kScanMarkFileName);
    if (!now && !WhatIfRun()) {
      throw RunTimeError(file.Error(), path + ": cannot create the scan mark", here);
    }
    found.push_back(now.value_or(std::string(kScanMarkFileName)));
  }
  const std::string& name = found.front();
  // The mark is rewritten after every message: never through a link that
  // could point anywhere on the host, and a mark not read is no mark to scan
  // above, so the area is not scanned at all.
  auto file = folder.OpenFile(name, OpenMode::ReadWrite);
  if (!file && file.Fault() == FileFault::Denied) {
    // A read-only mark still tells where to go on; its first rewrite fails.
    if (auto readOnly = folder.OpenFile(name, OpenMode::ReadOnly)) {
      auto mark = ParseScanMark(FirstLine(*readOnly));
      if (!mark) throw RunTimeError(file.Error(), path + ": cannot rewrite the scan mark", here);
      return ScanMarkFile(std::move(*readOnly), *mark, 0, file.Error());
    }
  }
  if (!file) {
    throw RunTimeError(
        file.Error(), path + ": cannot open the scan mark: " + std::string(FaultText(file.Fault())),
        here);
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
    throw RunTimeError(writeError_, file_->Name() + ": cannot rewrite the scan mark", where);
  }
  length_ = Overwrite(*file_, number, length_, where);
}

void ScanMarkFile::Close(std::source_location where) {
  if (IsOpen()) file_->Close(where);
}
