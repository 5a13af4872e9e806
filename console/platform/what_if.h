// A what-if run changes no file: every write, create, truncate, erase,
// rename and directory change of the programs goes through the file layer,
// and in what-if mode that layer opens every file read-only and keeps the
// changes in memory instead. Later reads in the same run see them (a log
// line appended, a header rewritten, TWITS.DAT created with defaults), so
// each job reports the figures a real run would, while the disk keeps every
// byte and every modification time.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "console/platform/dos_files.h"

// Turns what-if mode on for the rest of the run; nothing already written
// is undone.
void StartWhatIf();
bool WhatIfRun();
// For tests: back to real mode, forgetting the changes kept in memory.
void StopWhatIf();

// Inside the file layer: the changed contents of one file, in pages over
// the file on disk. Untouched pages read through to the disk; the bytes
// past a truncation read as zeros.
class ChangedFile {
 public:
  explicit ChangedFile(uint64_t diskSize) : size_(diskSize), diskLimit_(diskSize) {}
  uint64_t Size() const { return size_; }
  // Returns how many bytes were read, or -1 with errno set to the host's
  // error number (a Win32 error code on Windows).
  int64_t Read(int fd, uint64_t offset, std::span<uint8_t> buffer);
  // 0, or the host's error number when the disk could not be read for a page.
  int Write(int fd, uint64_t offset, std::span<const uint8_t> bytes);
  void Truncate(uint64_t size);

 private:
  static constexpr uint64_t kPage = 4096;
  int DiskBytes(int fd, uint64_t offset, uint8_t* out, size_t count);
  std::string& Page(int fd, uint64_t index, int* error);
  std::unordered_map<uint64_t, std::string> pages_;
  uint64_t size_, diskLimit_;
};

// Inside the file layer: what a what-if run has changed so far. A file on
// disk is known by its identity (device and inode), so every name and
// every open of it sees the same changes; a file the run created exists
// only here, known by its host path.
struct WhatIfFiles {
  std::unordered_map<std::string, ChangedFile> Changed;
  std::unordered_set<std::string> Erased;   // files on disk the run erased
  std::unordered_set<std::string> Created;  // files that exist only in memory

  // An erase as the run sees it, 0 or DOS error 2 when there is no such
  // file: of a disk file (by its key, empty when it could not be opened),
  // or of a file the run made in memory (by its new-file key).
  int EraseDiskFile(const std::string& key);
  int EraseCreatedFile(const std::string& key);

  // The turns of a what-if open, the same on every host: 0, or the DOS
  // error a real open would give. A file on disk (by its key) that the run
  // erased exists again only when created, and then the erase is
  // forgotten; CreateNew finds its name taken. A file not on disk (by its
  // new-file key) exists when the run made it, and Create or CreateNew
  // makes it; the backend then records it in Created.
  int OpenDiskFile(const std::string& key, OpenMode mode);
  int OpenNewFile(const std::string& newKey, OpenMode mode) const;
};
WhatIfFiles& TheWhatIfFiles();
// The key of the disk file behind fd (its identity on the host), empty
// when the host cannot tell.
std::string DiskFileKey(int fd);
std::string NewFileKey(const std::string& hostPath);
// The changes of the file with this key; made on first use from the disk
// file behind fd (or empty for a file that exists only in memory).
ChangedFile& ChangesOf(const std::string& key, int fd);

// What each host backend gives the changes above (posix/what_if.cpp,
// win32/files.cpp): the size of the disk file behind fd (0 when
// the host cannot tell), and a read at an offset that returns how many
// bytes it read (0 at the end) or -1 with the host's error number in *error.
uint64_t DiskFileSize(int fd);
int64_t ReadDiskAt(int fd, uint64_t offset, uint8_t* out, size_t count, int* error);
