// Inside the file layer: the changes a what-if run keeps in memory, and the
// turns of its opens, the same on every host. Nothing outside
// console/platform/ includes this.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "console/platform/dos_files.h"
#include "console/platform/what_if.h"

// The changed contents of one file, in pages over the file on disk.
// Untouched pages read through to the disk; the bytes past a truncation
// read as zeros.
class ChangedFile {
 public:
  explicit ChangedFile(uint64_t diskSize) : size_(diskSize), diskLimit_(diskSize) {}
  uint64_t Size() const { return size_; }
  // Returns how many bytes were read, or -1 with the DOS error in *error.
  int64_t Read(int fd, uint64_t offset, std::span<uint8_t> buffer, int* error);
  // 0, or the DOS error when the disk could not be read for a page.
  int Write(int fd, uint64_t offset, std::span<const uint8_t> bytes);
  void Truncate(uint64_t size);

 private:
  static constexpr uint64_t kPage = 4096;
  int DiskBytes(int fd, uint64_t offset, uint8_t* out, size_t count);
  std::string& Page(int fd, uint64_t index, int* error);
  std::unordered_map<uint64_t, std::string> pages_;
  uint64_t size_, diskLimit_;
};

// What a what-if run has changed so far. A file on disk is known by its
// identity, so every name and every open of it sees the same changes; a
// file the run created exists only here, known by its directory's identity
// and its name.
struct WhatIfFiles {
  std::unordered_map<std::string, ChangedFile> Changed;
  std::unordered_set<std::string> Erased;   // files on disk the run erased
  std::unordered_set<std::string> Created;  // files that exist only in memory

  // An erase as the run sees it, 0 or DOS error 2 when there is no such
  // file: of a disk file (by its key), or of a file the run made in memory
  // (by its new-file key).
  int EraseDiskFile(const std::string& key);
  int EraseCreatedFile(const std::string& key);

  // The turns of a what-if open: 0, or the DOS error a real open would
  // give. A file on disk (by its key) that the run erased exists again only
  // when created, and then the erase is forgotten; CreateNew finds its name
  // taken. A file not on disk (by its new-file key) exists when the run
  // made it, and Create or CreateNew makes it (recorded in Created).
  int OpenDiskFile(const std::string& key, OpenMode mode);
  int OpenNewFile(const std::string& newKey, OpenMode mode);
};
WhatIfFiles& TheWhatIfFiles();
std::string DiskFileKey(const FileIdentity& identity);
// A file the run made: the directory it is in, and its name without case.
std::string NewFileKey(const FileIdentity& directory, std::string_view name);
// The changes of the file with this key; made on first use from the disk
// file behind fd (or empty for a file that exists only in memory).
ChangedFile& ChangesOf(const std::string& key, int fd);
