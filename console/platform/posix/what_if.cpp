// The host side of what-if mode on POSIX: a disk file known by its device
// and inode, read with pread.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "console/platform/what_if.h"

std::string DiskFileKey(int fd) {
  struct stat st;
  if (fstat(fd, &st) != 0) return {};
  return "disk:" + std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
}

uint64_t DiskFileSize(int fd) {
  struct stat st;
  return fstat(fd, &st) == 0 ? uint64_t(st.st_size) : 0;
}

int64_t ReadDiskAt(int fd, uint64_t offset, uint8_t* out, size_t count, int* error) {
  for (;;) {
    ssize_t got = pread(fd, out, count, off_t(offset));
    if (got >= 0) return int64_t(got);
    if (errno != EINTR) {
      *error = errno;
      return -1;
    }
  }
}
