// The POSIX backend's part of a whole-file write (replace_file.h): a hidden
// temporary file made relative to the held directory, fsync, the old file's
// mode and owner, and renameat over the old name.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <random>
#include <string>

#include "console/platform/replace_host.h"

namespace {

HostStatus WriteFailure(int error) {
  switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
      return {DosError::kAccessDenied, FileFault::Denied, std::strerror(error)};
    case ENOENT:
      return {DosError::kPathNotFound, FileFault::NotFound, std::strerror(error)};
    default:
      return {DosError::kDiskWriteError, FileFault::Other, std::strerror(error)};
  }
}

}  // namespace

HostStatus HostMakeTemporary(int dir, const std::string& beside, int* handle, std::string* made) {
  // A write past RLIMIT_FSIZE fails with EFBIG instead of ending the run.
  static const bool ignored = [] {
    signal(SIGXFSZ, SIG_IGN);
    return true;
  }();
  (void)ignored;
  static std::mt19937 pick{std::random_device{}()};
  constexpr std::string_view kLetters =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string temp = "." + beside + ".";
    for (int i = 0; i < 6; ++i) temp += kLetters[pick() % kLetters.size()];
    // The mode a new file gets from the umask.
    int fd = openat(dir, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0) {
      *handle = fd;
      *made = temp;
      return {};
    }
    if (errno != EEXIST) return WriteFailure(errno);
  }
  return WriteFailure(EEXIST);
}

HostStatus HostSync(int handle) {
  if (fsync(handle) != 0 && errno != EINVAL) return WriteFailure(errno);
  return {};
}

void HostKeepPermissions(int from, int to) {
  struct stat old {};
  if (fstat(from, &old) != 0) return;
  fchmod(to, old.st_mode & 07777);
  if (geteuid() == 0 && fchown(to, old.st_uid, old.st_gid) != 0) return;
}

HostStatus HostReplace(int dir, const std::string& from, int* handle, const std::string& to) {
  const int closed = close(*handle);
  *handle = -1;
  if (closed != 0 && errno != EINTR) return WriteFailure(errno);
  if (renameat(dir, from.c_str(), dir, to.c_str()) != 0) return WriteFailure(errno);
  return {};
}

void HostSyncDirectory(int dir) {
  fsync(dir);
}

bool HostHeldAgainstRename(const std::string& /*hostPath*/) {
  return false;
}
