// The POSIX backend's directory calls: each step of a walk opened with
// O_NOFOLLOW | O_DIRECTORY, and every erase, rename and directory change
// made relative to a held descriptor (unlinkat, renameat2, mkdirat).
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "console/platform/host_files.h"
#include "console/platform/posix/facts.h"

namespace {

// ELOOP skips the errno table so that a refused link reads as access denied; any error but ENOENT
// and ELOOP, EEXIST included, gets the Denied fault.
HostStatus Failure(int error) {
  FileFault fault = error == ENOENT  ? FileFault::NotFound
                    : error == ELOOP ? FileFault::Link
                                     : FileFault::Denied;
  return {error == ELOOP ? DosError::kAccessDenied : DosErrorFromErrno(error), fault,
          std::strerror(error)};
}

}  // namespace

// Links in hostPath are followed here, unlike in HostOpenSubdirectory. On success the caller owns
// the descriptor.
HostStatus HostOpenDirectoryPath(const std::string& hostPath, int* handle) {
  int fd = open(hostPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return Failure(errno);
  *handle = fd;
  return {};
}

HostStatus HostOpenSubdirectory(int dir, const std::string& name, int* handle) {
  int fd = openat(dir, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    // Saved first, because the fstatat below may overwrite errno.
    int error = errno;
    // O_DIRECTORY answers a link with ENOTDIR: tell it from a file.
    struct stat st;
    if (error == ENOTDIR && fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISLNK(st.st_mode)) {
      error = ELOOP;
    }
    // A plain file in the middle of a path thus reports NotFound, while a link, changed to ELOOP
    // above, reports Link.
    if (error == ENOTDIR) error = ENOENT;
    return Failure(error);
  }
  *handle = fd;
  return {};
}

// A missing entry is a success with default facts, so callers must look at the facts, not just the
// status. A link is described itself, not its target.
HostStatus HostStatEntry(int dir, const std::string& name, HostFacts* facts) {
  struct stat st;
  if (fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) {
      *facts = HostFacts{};
      return {};
    }
    return Failure(errno);
  }
  FactsOf(st, facts);
  return {};
}

// The spelling comes back unchanged, and a dangling link still counts as an entry.
std::optional<std::string> HostEntryName(int dir, const std::string& name) {
  struct stat st;
  if (fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return std::nullopt;
  return name;
}

bool HostMayWrite(int dir, const std::string& name) {
  return faccessat(dir, name.c_str(), W_OK, 0) == 0;
}

// With no flags unlinkat refuses a directory and removes a link, not its target.
HostStatus HostErase(int dir, const std::string& name) {
  if (unlinkat(dir, name.c_str(), 0) != 0) return Failure(errno);
  return {};
}

HostStatus HostRename(int fromDir, const std::string& from, int toDir, const std::string& to) {
  if (renameat2(fromDir, from.c_str(), toDir, to.c_str(), RENAME_NOREPLACE) == 0) return {};
  // Only these two errors mean the flag is unsupported; others, such as EEXIST for a taken name,
  // are final.
  if (errno != EINVAL && errno != ENOSYS) return Failure(errno);
  // A file system that cannot refuse a taken name itself.
  struct stat st;
  // Plain renameat would replace an existing target, so the name is looked up first.
  if (fstatat(toDir, to.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) return Failure(EEXIST);
  if (renameat(fromDir, from.c_str(), toDir, to.c_str()) != 0) return Failure(errno);
  return {};
}

HostStatus HostMakeDirectory(int dir, const std::string& name) {
  // The umask narrows 0777.
  if (mkdirat(dir, name.c_str(), 0777) != 0) return Failure(errno);
  return {};
}

HostStatus HostRemoveDirectory(int dir, const std::string& name) {
  // AT_REMOVEDIR acts as rmdir: a directory that still has entries fails.
  if (unlinkat(dir, name.c_str(), AT_REMOVEDIR) != 0) return Failure(errno);
  return {};
}
