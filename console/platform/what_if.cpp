/*
 * Keeps the file changes of a what-if run in memory, as sparse pages laid over what the disk
 * holds. Files are known by string keys: the open and erase methods settle whether a key exists
 * for the run, and ChangesOf gives the contents kept under it. Disk bytes are fetched only when
 * needed, through the descriptor the caller passes in. All of this state sits in one shared
 * WhatIfFiles, and nothing here locks it.
 */
#include "console/platform/what_if_files.h"

#include <algorithm>
#include <cstring>

#include "console/platform/dos_names.h"
#include "console/platform/host_files.h"
#include "console/platform/run_time_error.h"

namespace {

bool whatIf = false;

WhatIfFiles& Files() {
  static WhatIfFiles files;
  return files;
}

}  // namespace

void StartWhatIf() {
  whatIf = true;
}

bool WhatIfRun() {
  return whatIf;
}

void StopWhatIf() {
  whatIf = false;
  // This destroys every ChangedFile, so references taken from ChangesOf must not be used
  // afterwards.
  Files() = WhatIfFiles{};
}

WhatIfFiles& TheWhatIfFiles() {
  return Files();
}

std::string DiskFileKey(const FileIdentity& identity) {
  // An unknown identity gives an empty key, which EraseDiskFile answers with file not found.
  if (!identity.Known()) return {};
  return "disk:" + std::to_string(identity.Device) + ":" + std::to_string(identity.Index);
}

std::string NewFileKey(const FileIdentity& directory, std::string_view name) {
  // Names are matched without case, so a file made in memory is found again
  // under any spelling.
  return "new:" + std::to_string(directory.Device) + ":" + std::to_string(directory.Index) + ":" +
         DosUpperCase(name);
}

// The reference stays good while other files are added, since unordered_map does not move its
// elements, but ends when this key is erased.
ChangedFile& ChangesOf(const std::string& key, int fd) {
  auto& changed = Files().Changed;
  auto found = changed.find(key);
  if (found != changed.end()) return found->second;
  uint64_t size = 0;
  if (key.starts_with("disk:")) HostSize(fd, &size);
  return changed.emplace(key, ChangedFile(size)).first->second;
}

int ChangedFile::DiskBytes(int fd, uint64_t offset, uint8_t* out, size_t count) {
  std::memset(out, 0, count);
  // Past diskLimit_ the disk no longer counts, and the zeros set above are the answer.
  if (offset >= diskLimit_) return 0;
  count = size_t(std::min<uint64_t>(count, diskLimit_ - offset));
  size_t done = 0;
  // A disk file that is shorter now reads as zeros past its end.
  HostStatus read = HostRead(fd, offset, std::span(out, count), &done);
  return read.Error;
}

std::string& ChangedFile::Page(int fd, uint64_t index, int* error) {
  auto found = pages_.find(index);
  if (found != pages_.end()) return found->second;
  std::string page(kPage, '\0');
  *error = DiskBytes(fd, index * kPage, reinterpret_cast<uint8_t*>(page.data()), kPage);
  return pages_.emplace(index, std::move(page)).first->second;
}

int64_t ChangedFile::Read(int fd, uint64_t offset, std::span<uint8_t> buffer, int* error) {
  if (offset >= size_) return 0;
  const uint64_t end = std::min<uint64_t>(size_, offset + buffer.size());
  for (uint64_t at = offset; at < end;) {
    // A span is cut at page borders: 200 bytes at offset 4000 are 96 bytes in page 0, then 104 in
    // page 1.
    const uint64_t index = at / kPage, within = at % kPage;
    const size_t count = size_t(std::min<uint64_t>(kPage - within, end - at));
    uint8_t* out = buffer.data() + (at - offset);
    // A changed page hides the disk; an untouched one is read straight into the buffer and not
    // kept.
    if (auto page = pages_.find(index); page != pages_.end()) {
      std::memcpy(out, page->second.data() + within, count);
    } else if (int failed = DiskBytes(fd, at, out, count); failed != 0) {
      *error = failed;
      return -1;
    }
    at += count;
  }
  return int64_t(end - offset);
}

int ChangedFile::Write(int fd, uint64_t offset, std::span<const uint8_t> bytes) {
  const uint64_t end = offset + bytes.size();
  for (uint64_t at = offset; at < end;) {
    const uint64_t index = at / kPage, within = at % kPage;
    const size_t count = size_t(std::min<uint64_t>(kPage - within, end - at));
    int error = 0;
    // The whole page is loaded first, so a partial write keeps the bytes around it.
    std::string& page = Page(fd, index, &error);
    if (error != 0) return error;
    std::memcpy(page.data() + within, bytes.data() + (at - offset), count);
    at += count;
  }
  size_ = std::max(size_, end);
  return 0;
}

void ChangedFile::Truncate(uint64_t size) {
  size_ = size;
  // The limit only shrinks. Cut to 100 and later grown to 500, the file reads zeros from 100 on,
  // not the old disk bytes.
  diskLimit_ = std::min(diskLimit_, size);
  for (auto page = pages_.begin(); page != pages_.end();) {
    const uint64_t start = page->first * kPage;
    if (start >= size) {
      page = pages_.erase(page);
      continue;
    }
    if (start + kPage > size) {
      // Clears the cut tail of a kept page, so later growth cannot bring it back: at size 5000,
      // page 1 is zeroed from byte 904.
      std::fill(page->second.begin() + std::ptrdiff_t(size - start), page->second.end(), '\0');
    }
    ++page;
  }
}

int WhatIfFiles::EraseDiskFile(const std::string& key) {
  if (key.empty() || Erased.contains(key)) return DosError::kFileNotFound;
  Erased.insert(key);
  Changed.erase(key);
  return 0;
}

int WhatIfFiles::EraseCreatedFile(const std::string& key) {
  if (Created.erase(key) == 0) return DosError::kFileNotFound;
  Changed.erase(key);
  return 0;
}

namespace {

bool Creates(OpenMode mode) {
  return mode == OpenMode::Create || mode == OpenMode::CreateNew;
}

}  // namespace

int WhatIfFiles::OpenDiskFile(const std::string& key, OpenMode mode) {
  if (Erased.contains(key)) {
    if (!Creates(mode)) return DosError::kFileNotFound;
    // Forgetting the erase lets later opens and erases find the file again.
    Erased.erase(key);
  } else if (mode == OpenMode::CreateNew) {
    return DosError::kAccessDenied;  // the name is taken
  }
  return 0;
}

int WhatIfFiles::OpenNewFile(const std::string& newKey, OpenMode mode) {
  if (Created.contains(newKey)) return mode == OpenMode::CreateNew ? DosError::kAccessDenied : 0;
  if (!Creates(mode)) return DosError::kFileNotFound;
  Created.insert(newKey);
  return 0;
}
