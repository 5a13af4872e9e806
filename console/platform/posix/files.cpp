// The POSIX backend's file calls: opens relative to a held directory that
// never follow a link and never block, and reads and writes at an offset.
// Nothing here decides; the shared half (dos_directory.cpp, dos_file.cpp)
// checks what was opened.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "console/platform/host_files.h"
#include "console/platform/posix/facts.h"

namespace {

// A write past RLIMIT_FSIZE raises SIGXFSZ, which would end the program
// without the exit sequence; ignored, the write fails with EFBIG instead.
void IgnoreFileSizeSignal() {
  static const bool ignored = [] {
    signal(SIGXFSZ, SIG_IGN);
    return true;
  }();
  (void)ignored;
}

FileFault FaultOf(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return FileFault::NotFound;
    case ELOOP:
      return FileFault::Link;
    case EACCES:
    case EPERM:
    case EROFS:
    case EEXIST:
      return FileFault::Denied;
    case EISDIR:
    case ENXIO:
    case ENODEV:
      return FileFault::NotOrdinaryFile;
    default:
      return FileFault::Other;
  }
}

HostStatus Failure(int error) {
  // A link where a file was to be opened is refused, not a missing path.
  const int dos = error == ELOOP ? DosError::kAccessDenied : DosErrorFromErrno(error);
  return {dos, FaultOf(error), std::strerror(error)};
}

// EBADF on a handle we hold open means it was not opened for that direction,
// which DOS answered with "access denied".
HostStatus ReadFailure(int error) {
  return {error == EBADF ? DosError::kAccessDenied : DosError::kDiskReadError, FileFault::Other,
          std::strerror(error)};
}

HostStatus WriteFailure(int error) {
  switch (error) {
    case EBADF:
    case EACCES:
    case EPERM:
    case EROFS:
      return {DosError::kAccessDenied, FileFault::Denied, std::strerror(error)};
    default:
      return {DosError::kDiskWriteError, FileFault::Other, std::strerror(error)};
  }
}

}  // namespace

void FactsOf(const struct stat& st, HostFacts* facts) {
  facts->Kind = S_ISREG(st.st_mode)   ? HostKind::Regular
                : S_ISDIR(st.st_mode) ? HostKind::Directory
                : S_ISLNK(st.st_mode) ? HostKind::Link
                                      : HostKind::Other;
  facts->Identity = {uint64_t(st.st_dev), uint64_t(st.st_ino)};
  facts->Size = uint64_t(st.st_size);
  facts->Links = uint32_t(st.st_nlink);
}

namespace {

// The descriptor is checked by the caller; an ordinary file gets its
// blocking reads and writes back. `flags` are those it was opened with:
// F_SETFL changes only the status flags among them (O_APPEND stays), so
// they need not be asked for first.
HostStatus Hold(int fd, int flags, int* handle, HostFacts* facts) {
  struct stat st;
  if (fstat(fd, &st) != 0) {
    int error = errno;
    close(fd);
    return Failure(error);
  }
  FactsOf(st, facts);
  if (S_ISREG(st.st_mode)) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  *handle = fd;
  return {};
}

}  // namespace

HostStatus HostOpenEntry(int dir, const std::string& name, HostAccess access, HostCreate create,
                         int* handle, HostFacts* facts) {
  IgnoreFileSizeSignal();
  int flags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
  switch (access) {
    case HostAccess::Read:
      flags |= O_RDONLY;
      break;
    case HostAccess::ReadWrite:
      flags |= O_RDWR;
      break;
    case HostAccess::ReadAppend:
      flags |= O_RDWR | O_APPEND;
      break;
  }
  if (create == HostCreate::OpenOrCreate) flags |= O_CREAT;
  if (create == HostCreate::New) flags |= O_CREAT | O_EXCL;
  int fd = openat(dir, name.c_str(), flags, 0666);
  if (fd < 0) return Failure(errno);
  return Hold(fd, flags, handle, facts);
}

HostStatus HostOpenPath(const std::string& hostPath, int* handle, HostFacts* facts) {
  const int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
  int fd = open(hostPath.c_str(), flags);
  if (fd < 0) {
    int error = errno;
    HostStatus failed = Failure(error);
    // A missing entry is "path not found" when its directory is missing too.
    struct stat st;
    const std::string parent = hostPath.substr(0, hostPath.find_last_of('/') + 1);
    if (error == ENOENT && !parent.empty() && stat(parent.c_str(), &st) != 0) {
      failed.Error = DosError::kPathNotFound;
    }
    return failed;
  }
  return Hold(fd, flags, handle, facts);
}

HostStatus HostStat(int handle, HostFacts* facts) {
  struct stat st;
  if (fstat(handle, &st) != 0) return Failure(errno);
  FactsOf(st, facts);
  return {};
}

HostStatus HostRead(int handle, uint64_t offset, std::span<uint8_t> buffer, size_t* done) {
  *done = 0;
  while (*done < buffer.size()) {
    ssize_t got =
        pread(handle, buffer.data() + *done, buffer.size() - *done, off_t(offset + *done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return ReadFailure(errno);
    if (got == 0) break;  // the end of the file
    *done += size_t(got);
  }
  return {};
}

HostStatus HostWrite(int handle, uint64_t offset, std::span<const uint8_t> bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t put = pwrite(handle, bytes.data() + done, bytes.size() - done, off_t(offset + done));
    if (put < 0 && errno == EINTR) continue;
    // A partial write is tried again for the rest; the retry then reports
    // why the disk took no more (ENOSPC, EFBIG).
    if (put <= 0) {
      HostStatus failed = WriteFailure(put < 0 ? errno : ENOSPC);
      failed.Done = done;
      return failed;
    }
    done += size_t(put);
  }
  return {};
}

HostStatus HostAppend(int handle, std::span<const uint8_t> bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t put = write(handle, bytes.data() + done, bytes.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return WriteFailure(put < 0 ? errno : ENOSPC);
    done += size_t(put);
  }
  return {};
}

HostStatus HostSize(int handle, uint64_t* size) {
  struct stat st;
  if (fstat(handle, &st) != 0) return ReadFailure(errno);
  *size = uint64_t(st.st_size);
  return {};
}

HostStatus HostTruncate(int handle, uint64_t size) {
  while (ftruncate(handle, off_t(size)) != 0) {
    if (errno != EINTR) return WriteFailure(errno);
  }
  return {};
}

void HostClose(int handle) {
  close(handle);
}

HostStatus HostCloseChecked(int handle) {
  // After close fails the descriptor is gone either way (EINTR included).
  if (close(handle) != 0 && errno != EINTR) return WriteFailure(errno);
  return {};
}
