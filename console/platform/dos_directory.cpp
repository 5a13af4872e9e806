#include "console/platform/dos_directory.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "console/platform/cp437.h"
#include "console/platform/dos_paths.h"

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

std::optional<DosFile> DosDirectory::OpenFile(std::string_view name, OpenMode mode, int* error) {
  const std::string hostName = PrintableAscii(name) ? std::string(name) : Cp437ToUtf8(name);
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
