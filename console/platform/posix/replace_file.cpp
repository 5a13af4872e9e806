// A whole file written beside its name and renamed over it, on POSIX. Every
// step after the directory is found works relative to the held directory, so
// the temporary file, the check of the old file and the rename all happen in
// the one directory that was resolved.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <random>
#include <string>

#include "console/platform/dos_files.h"
#include "console/platform/posix/paths.h"
#include "console/platform/replace_file.h"

namespace {

int WriteErrorOf(int error) {
  switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
      return DosError::kAccessDenied;
    default:
      return DosError::kDiskWriteError;
  }
}

std::string BaseName(const std::string& hostPath) {
  size_t slash = hostPath.find_last_of('/');
  return slash == std::string::npos ? hostPath : hostPath.substr(slash + 1);
}

// The old file, when there is one: it must be an ordinary file (not a link,
// a directory or a FIFO) that this run may write, as a rewrite in place
// would need. Its status goes to *old.
int CheckOldFile(int dir, const std::string& name, struct stat* old, bool* exists) {
  *exists = false;
  HostDescriptor fd(openat(dir, name.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (fd.Get() < 0) {
    if (errno == ENOENT) return 0;
    *exists = true;
    if (errno == ELOOP || errno == EISDIR || errno == ENXIO) return DosError::kAccessDenied;
    return DosErrorFromErrno(errno);
  }
  *exists = true;
  if (fstat(fd.Get(), old) != 0) return DosErrorFromErrno(errno);
  if (!S_ISREG(old->st_mode)) return DosError::kAccessDenied;
  return 0;
}

// A new hidden file beside the name (".TARNBEK.DAT.k3Zq9a"), made with the
// permissions a new file gets from the umask.
int MakeTemporary(int dir, const std::string& name, std::string* made) {
  static std::mt19937 pick{std::random_device{}()};
  constexpr std::string_view kLetters =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string temp = "." + name + ".";
    for (int i = 0; i < 6; ++i) temp += kLetters[pick() % kLetters.size()];
    int fd = openat(dir, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0) {
      *made = temp;
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  errno = EEXIST;
  return -1;
}

int WriteAll(int fd, std::span<const uint8_t> bytes) {
  // A write past RLIMIT_FSIZE fails with EFBIG instead of ending the run.
  static const bool ignored = [] {
    signal(SIGXFSZ, SIG_IGN);
    return true;
  }();
  (void)ignored;
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t put = write(fd, bytes.data() + done, bytes.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return put < 0 ? errno : ENOSPC;
    done += size_t(put);
  }
  return 0;
}

// The temporary file takes the name only while it is free. renameat2 does it
// in one step where the file system knows RENAME_NOREPLACE; a hard link where
// it does not; and where neither works (a FAT or SMB share), a look and a
// rename.
int PlaceIfAbsent(int dir, const std::string& temp, const std::string& name) {
#ifdef RENAME_NOREPLACE
  if (renameat2(dir, temp.c_str(), dir, name.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno == EEXIST) return EEXIST;
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return errno;
#endif
  if (linkat(dir, temp.c_str(), dir, name.c_str(), 0) == 0) {
    unlinkat(dir, temp.c_str(), 0);
    return 0;
  }
  if (errno == EEXIST) return EEXIST;
  if (errno != EPERM && errno != ENOTSUP && errno != EOPNOTSUPP && errno != EMLINK) return errno;
  struct stat st;
  if (fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) return EEXIST;
  return renameat(dir, temp.c_str(), dir, name.c_str()) == 0 ? 0 : errno;
}

}  // namespace

int PlaceWholeFile(std::string_view dosPath, std::span<const uint8_t> bytes, Placing how) {
  auto path = ResolveDosPath(dosPath);
  if (!path) return DosError::kPathNotFound;
  HostDescriptor dir(open(HostParent(path->Host).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.Get() < 0) return errno == ENOENT ? DosError::kPathNotFound : DosErrorFromErrno(errno);
  const std::string name = BaseName(path->Host);

  struct stat old {};
  bool exists = false;
  if (int refused = CheckOldFile(dir.Get(), name, &old, &exists)) return refused;
  if (exists && how == Placing::OnlyIfAbsent) return kNameTaken;

  std::string temp;
  HostDescriptor fd(MakeTemporary(dir.Get(), name, &temp));
  if (fd.Get() < 0) return WriteErrorOf(errno);
  int failed = WriteAll(fd.Get(), bytes);
  if (!failed && exists) {
    // The new file keeps what the sysop gave the old one.
    if (fchmod(fd.Get(), old.st_mode & 07777) != 0) failed = errno;
    if (!failed && geteuid() == 0 && fchown(fd.Get(), old.st_uid, old.st_gid) != 0) failed = errno;
  }
  if (!failed && fsync(fd.Get()) != 0 && errno != EINVAL) failed = errno;
  if (!failed && close(fd.Release()) != 0) failed = errno;
  if (!failed) {
    if (how == Placing::Replace) {
      if (renameat(dir.Get(), temp.c_str(), dir.Get(), name.c_str()) != 0) failed = errno;
    } else {
      failed = PlaceIfAbsent(dir.Get(), temp, name);
    }
  }
  if (failed) {
    unlinkat(dir.Get(), temp.c_str(), 0);
    return failed == EEXIST ? kNameTaken : WriteErrorOf(failed);
  }
  // The new name itself on the disk, not only the file's bytes.
  fsync(dir.Get());
  return 0;
}
