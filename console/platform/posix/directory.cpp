#include "console/platform/dos_directory.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "console/platform/cp437.h"
#include "console/platform/posix/paths.h"
#include "console/platform/what_if.h"

std::optional<DosDirectory> DosDirectory::Open(std::string_view dosPath, int* error) {
  auto host = ExistingHostPath(dosPath);
  if (!host) {
    if (error) *error = DosError::kPathNotFound;
    return std::nullopt;
  }
  int fd = open(host->c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    if (error) *error = DosErrorFromErrno(errno);
    return std::nullopt;
  }
  if (error) *error = 0;
  return DosDirectory(fd, std::string(dosPath));
}

// What-if mode: the entry is opened read-only, after the checks a real open
// makes, and its changes are kept in memory (what_if.h). Only existing
// entries are opened this way, as the directory's users need.
std::optional<DosFile> DosDirectory::OpenWithoutChanges(std::string_view name,
                                                        const std::string& hostName, OpenMode mode,
                                                        int* error) {
  auto fail = [&](int number) -> std::optional<DosFile> {
    if (error) *error = number;
    return std::nullopt;
  };
  if (mode == OpenMode::Create) return fail(DosError::kAccessDenied);
  if (mode == OpenMode::CreateNew) {
    // A new file is made in memory, as an open by path makes it; a name
    // that is taken fails as the real open would.
    if (faccessat(fd_.Get(), hostName.c_str(), F_OK, AT_SYMLINK_NOFOLLOW) == 0) {
      return fail(DosErrorFromErrno(EEXIST));
    }
    return DosFile::Open(name_ + std::string(name), OpenMode::Create, error);
  }
  if (mode != OpenMode::ReadOnly && faccessat(fd_.Get(), hostName.c_str(), W_OK, 0) != 0) {
    return fail(DosErrorFromErrno(errno));
  }
  int fd = openat(fd_.Get(), hostName.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return fail(DosErrorFromErrno(errno));
  if (struct stat st; fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    close(fd);
    return fail(DosError::kAccessDenied);
  }
  std::string key = DiskFileKey(fd);
  if (TheWhatIfFiles().Erased.contains(key)) {
    close(fd);
    return fail(DosError::kFileNotFound);
  }
  if (error) *error = 0;
  return DosFile::Made(fd, name_ + std::string(name), std::move(key));
}

std::optional<DosFile> DosDirectory::OpenFile(std::string_view name, OpenMode mode, int* error) {
  const std::string hostName = PrintableAscii(name) ? std::string(name) : Cp437ToUtf8(name);
  if (WhatIfRun()) return OpenWithoutChanges(name, hostName, mode, error);
  int fd = openat(fd_.Get(), hostName.c_str(), HostOpenFlags(mode) | O_CLOEXEC, 0666);
  if (fd < 0) {
    if (error) *error = DosErrorFromErrno(errno);
    return std::nullopt;
  }
  // A directory opens read-only on POSIX, never on DOS.
  if (struct stat st; mode == OpenMode::ReadOnly && fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    close(fd);
    if (error) *error = DosError::kAccessDenied;
    return std::nullopt;
  }
  if (error) *error = 0;
  return DosFile(fd, name_ + std::string(name));
}
