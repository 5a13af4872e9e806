// Record locks on POSIX: fcntl, with an open-file-description lock where the
// host has one (Linux). A classic process lock would be dropped as soon as
// any other descriptor of the same file is closed in this process, and two
// descriptors of one process would never wait for each other.
#include <fcntl.h>

#include <cerrno>
#include <cstring>

#include "console/platform/dos_files.h"
#include "console/platform/host_files.h"
#include "console/platform/stop_request.h"

namespace {

#ifdef F_OFD_SETLKW
constexpr int kSetWait = F_OFD_SETLKW, kSet = F_OFD_SETLK;
#else
constexpr int kSetWait = F_SETLKW, kSet = F_SETLK;
#endif

struct flock Range(short type, uint64_t offset) {
  struct flock range {};
  range.l_type = type;
  range.l_whence = SEEK_SET;
  range.l_start = off_t(offset);
  range.l_len = 1;
  range.l_pid = 0;  // required of an open-file-description lock
  return range;
}

}  // namespace

int HostLockByte(int fd, uint64_t offset, bool exclusive, bool wait, bool* busy, std::string* why) {
  struct flock range = Range(exclusive ? F_WRLCK : F_RDLCK, offset);
  for (;;) {
    if (fcntl(fd, wait ? kSetWait : kSet, &range) == 0) return 0;
    if (errno == EINTR) {
      // A stop signal ends the wait at this safe point: nothing is held yet.
      StopIfRequested();
      continue;
    }
    if (!wait && (errno == EAGAIN || errno == EACCES)) {
      *busy = true;
      return DosError::kAccessDenied;
    }
    *why = std::strerror(errno);
    return DosErrorFromErrno(errno);
  }
}

void HostUnlockByte(int fd, uint64_t offset) {
  struct flock range = Range(F_UNLCK, offset);
  while (fcntl(fd, kSet, &range) != 0 && errno == EINTR) {
  }
}
