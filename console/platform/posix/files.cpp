// DOS file handles on POSIX descriptors, and the DOS error numbers for what
// the host reports. An open may fail and says why; after it, every failure
// is a run-time error that names the file, the offset and the caller.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "console/platform/dos_files.h"
#include "console/platform/posix/paths.h"
#include "console/platform/stop_request.h"
#include "console/platform/what_if.h"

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

// The errno of a failed path operation: a missing entry is "file not found"
// when its directory exists and "path not found" when it does not.
int PathError(int error, const std::string& hostPath) {
  if (error == ENOENT) {
    struct stat st;
    std::string parent = HostParent(hostPath);
    if (stat(parent.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return DosError::kPathNotFound;
  }
  return DosErrorFromErrno(error);
}

// EBADF on a handle we hold open means it was not opened for that direction,
// which DOS answered with "access denied".
int ReadError(int error) {
  return error == EBADF ? DosError::kAccessDenied : DosError::kDiskReadError;
}

int WriteError(int error) {
  switch (error) {
    case EBADF:
    case EACCES:
    case EPERM:
    case EROFS:
      return DosError::kAccessDenied;
    default:
      return DosError::kDiskWriteError;
  }
}

}  // namespace

namespace {

bool Writes(OpenMode mode) {
  return mode != OpenMode::ReadOnly;
}

// What-if mode: the file on disk, if any, is opened read-only; the changes
// the run makes to it are kept in memory under the key the file gets. A
// file the run creates, or one it erased, exists only there.
std::optional<DosFile> OpenWithoutChanges(const ResolvedPath& path, OpenMode mode,
                                          std::string_view dosPath, int* failure,
                                          DosFile (*make)(int, std::string, std::string)) {
  WhatIfFiles& files = TheWhatIfFiles();
  const std::string newKey = NewFileKey(path.Host);
  std::string key;
  int fd = -1;
  if (path.Exists) {
    // The checks a real open makes, so the run takes the same turns.
    if (Writes(mode) && access(path.Host.c_str(), W_OK) != 0) {
      *failure = PathError(errno, path.Host);
      return std::nullopt;
    }
    fd = open(path.Host.c_str(), HostOpenFlags(mode) | O_CLOEXEC);
    if (fd < 0) {
      *failure = PathError(errno, path.Host);
      return std::nullopt;
    }
    if (struct stat st; fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
      close(fd);
      *failure = DosError::kAccessDenied;
      return std::nullopt;
    }
    key = DiskFileKey(fd);
    if (int refused = files.OpenDiskFile(key, mode)) {
      close(fd);
      *failure = refused;
      return std::nullopt;
    }
  } else if (int refused = files.OpenNewFile(newKey, mode)) {
    *failure = refused;
    return std::nullopt;
  } else {
    fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      *failure = DosErrorFromErrno(errno);
      return std::nullopt;
    }
    key = newKey;
    files.Created.insert(newKey);
  }
  if (mode == OpenMode::Create || mode == OpenMode::CreateNew) ChangesOf(key, fd).Truncate(0);
  return make(fd, std::string(dosPath), key);
}

}  // namespace

DosFile DosFile::Made(int fd, std::string name, std::string changeKey) {
  DosFile file(fd, std::move(name));
  file.changeKey_ = std::move(changeKey);
  return file;
}

// The safe points where a requested stop (a signal) ends the run: before a
// file is opened or read, and after a write has completed, never inside one.
std::optional<DosFile> DosFile::Open(std::string_view dosPath, OpenMode mode, int* error) {
  StopIfRequested();
  auto path = ResolveDosPath(dosPath);
  int failure = 0;
  if (!path) {
    failure = DosError::kPathNotFound;
  } else if (WhatIfRun()) {
    if (auto file = OpenWithoutChanges(*path, mode, dosPath, &failure, &DosFile::Made)) {
      if (error) *error = 0;
      return file;
    }
  } else if (!path->Exists && mode != OpenMode::Create && mode != OpenMode::CreateNew) {
    failure = DosError::kFileNotFound;
  } else {
    return OpenHostFile(path->Host, std::string(dosPath), mode, error);
  }
  if (error) *error = failure;
  return std::nullopt;
}

std::optional<DosFile> DosFile::OpenHostFile(const std::string& hostPath, std::string name,
                                             OpenMode mode, int* error) {
  IgnoreFileSizeSignal();
  int failure = 0;
  if (int fd = open(hostPath.c_str(), HostOpenFlags(mode) | O_CLOEXEC, 0666); fd < 0) {
    failure = PathError(errno, hostPath);
  } else if (struct stat st; fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    close(fd);  // a directory opens read-only on POSIX, never on DOS
    failure = DosError::kAccessDenied;
  } else {
    if (error) *error = 0;
    return DosFile(fd, std::move(name));
  }
  if (error) *error = failure;
  return std::nullopt;
}

void HostDescriptor::Reset() {
  if (fd_ >= 0) close(Release());
}

namespace {

[[noreturn]] void Fail(int number, const std::string& name, const char* what, uint64_t offset,
                       int error, std::source_location where) {
  throw RunTimeError(
      number,
      name + ": " + what + " at offset " + std::to_string(offset) + ": " + std::strerror(error),
      where);
}

void RequireOpen(int fd, const std::string& name, std::source_location where) {
  if (fd < 0) throw RunTimeError(DosError::kFileNotOpen, name + ": file not open", where);
}

}  // namespace

ChangedFile* DosFile::Changes(bool making) {
  if (changeKey_.empty()) return nullptr;
  if (making) return &ChangesOf(changeKey_, fd_.Get());
  auto& changed = TheWhatIfFiles().Changed;
  auto found = changed.find(changeKey_);
  return found == changed.end() ? nullptr : &found->second;
}

size_t DosFile::ReadAt(uint64_t offset, std::span<uint8_t> buffer, std::source_location where) {
  StopIfRequested();
  RequireOpen(fd_.Get(), name_, where);
  if (ChangedFile* changes = Changes(false)) {
    int64_t got = changes->Read(fd_.Get(), offset, buffer);
    if (got < 0) Fail(ReadError(errno), name_, "read", offset, errno, where);
    return size_t(got);
  }
  size_t done = 0;
  while (done < buffer.size()) {
    ssize_t got =
        pread(fd_.Get(), buffer.data() + done, buffer.size() - done, off_t(offset + done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) Fail(ReadError(errno), name_, "read", offset + done, errno, where);
    if (got == 0) break;  // the end of the file
    done += size_t(got);
  }
  return done;
}

void DosFile::WriteAt(uint64_t offset, std::span<const uint8_t> bytes, std::source_location where) {
  RequireOpen(fd_.Get(), name_, where);
  if (ChangedFile* changes = Changes(true)) {
    if (int error = changes->Write(fd_.Get(), offset, bytes); error != 0) {
      Fail(ReadError(error), name_, "read", offset, error, where);
    }
    return;
  }
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t put = pwrite(fd_.Get(), bytes.data() + done, bytes.size() - done, off_t(offset + done));
    if (put < 0 && errno == EINTR) continue;
    // A partial write is tried again for the rest; the retry then reports
    // why the disk took no more (ENOSPC, EFBIG).
    if (put < 0) Fail(WriteError(errno), name_, "write", offset + done, errno, where);
    if (put == 0) Fail(DosError::kDiskWriteError, name_, "write", offset + done, ENOSPC, where);
    done += size_t(put);
  }
  StopIfRequested();
}

void DosFile::Append(std::span<const uint8_t> bytes, std::source_location where) {
  RequireOpen(fd_.Get(), name_, where);
  if (!changeKey_.empty()) return WriteAt(Size(where), bytes, where);
  if (!(fcntl(fd_.Get(), F_GETFL) & O_APPEND)) return WriteAt(Size(where), bytes, where);
  // Opened for appending: every write lands at the end, even when another
  // node appends to the same log between our writes.
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t put = write(fd_.Get(), bytes.data() + done, bytes.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      int error = put < 0 ? errno : ENOSPC;
      Fail(WriteError(error), name_, "append", Size(where), error, where);
    }
    done += size_t(put);
  }
  StopIfRequested();
}

uint64_t DosFile::Size(std::source_location where) {
  RequireOpen(fd_.Get(), name_, where);
  if (ChangedFile* changes = Changes(false)) return changes->Size();
  struct stat st;
  if (fstat(fd_.Get(), &st) != 0) Fail(ReadError(errno), name_, "size", 0, errno, where);
  return uint64_t(st.st_size);
}

void DosFile::Truncate(uint64_t size, std::source_location where) {
  RequireOpen(fd_.Get(), name_, where);
  if (ChangedFile* changes = Changes(true)) return changes->Truncate(size);
  while (ftruncate(fd_.Get(), off_t(size)) != 0) {
    if (errno != EINTR) Fail(WriteError(errno), name_, "truncate", size, errno, where);
  }
}

void DosFile::Close(std::source_location where) {
  RequireOpen(fd_.Get(), name_, where);
  int fd = fd_.Release();
  // After close fails the descriptor is gone either way (EINTR included).
  if (close(fd) != 0 && errno != EINTR) {
    int error = errno;
    throw RunTimeError(WriteError(error), name_ + ": close: " + std::strerror(error), where);
  }
}

namespace {

int EraseWithoutChanges(const ResolvedPath& path) {
  WhatIfFiles& files = TheWhatIfFiles();
  HostDescriptor fd(open(path.Host.c_str(), O_RDONLY | O_CLOEXEC));
  return files.EraseDiskFile(fd.Get() >= 0 ? DiskFileKey(fd.Get()) : std::string());
}

}  // namespace

int EraseFile(std::string_view dosPath) {
  auto path = ResolveDosPath(dosPath);
  if (!path) return DosError::kPathNotFound;
  if (!path->Exists && WhatIfRun()) {
    // A file the run made in memory is forgotten again.
    return TheWhatIfFiles().EraseCreatedFile(NewFileKey(path->Host));
  }
  if (!path->Exists) return DosError::kFileNotFound;
  struct stat st;
  if (lstat(path->Host.c_str(), &st) != 0) return PathError(errno, path->Host);
  if (S_ISDIR(st.st_mode)) return DosError::kAccessDenied;
  // DOS refuses to erase a read-only file; POSIX would only ask the directory.
  if (S_ISREG(st.st_mode) && access(path->Host.c_str(), W_OK) != 0) {
    // Gone since the lstat (another node erased it): not found, as DOS says.
    return errno == ENOENT ? PathError(errno, path->Host) : DosError::kAccessDenied;
  }
  if (WhatIfRun()) return EraseWithoutChanges(*path);
  if (unlink(path->Host.c_str()) != 0) return PathError(errno, path->Host);
  return 0;
}

int RenameFile(std::string_view fromDosPath, std::string_view toDosPath) {
  auto from = ResolveDosPath(fromDosPath);
  if (!from) return DosError::kPathNotFound;
  if (!from->Exists) return DosError::kFileNotFound;
  auto to = ResolveDosPath(toDosPath);
  if (!to) return DosError::kPathNotFound;
  if (from->Drive && to->Drive && from->Drive != to->Drive) return DosError::kNotSameDevice;
  std::string target = to->Host;
  if (to->Exists) {
    // DOS never renames over an existing name. The one exception is the
    // file itself under another case: the host gets the new spelling.
    if (to->Host != from->Host) return DosError::kAccessDenied;
    target = JoinHost(HostParent(to->Host), to->GivenName);
    if (target == from->Host) return 0;
  }
  if (WhatIfRun()) return 0;  // what-if: the check above is all
  if (rename(from->Host.c_str(), target.c_str()) != 0) return PathError(errno, target);
  return 0;
}

int MakeDirectory(std::string_view dosPath) {
  auto path = ResolveDosPath(dosPath);
  if (!path) return DosError::kPathNotFound;
  if (path->Exists) return DosError::kAccessDenied;
  if (WhatIfRun()) return 0;
  if (mkdir(path->Host.c_str(), 0777) != 0) return PathError(errno, path->Host);
  return 0;
}

int RemoveDirectory(std::string_view dosPath) {
  auto path = ResolveDosPath(dosPath);
  if (!path || !path->Exists) return DosError::kPathNotFound;
  if (WhatIfRun()) return 0;
  if (rmdir(path->Host.c_str()) != 0) return PathError(errno, path->Host);
  return 0;
}

int HostOpenFlags(OpenMode mode) {
  // The one place that asks the host for a writable descriptor.
  if (WhatIfRun()) return O_RDONLY;
  switch (mode) {
    case OpenMode::ReadWrite:
      return O_RDWR;
    case OpenMode::ReadOnly:
      return O_RDONLY;
    case OpenMode::Create:
      return O_RDWR | O_CREAT | O_TRUNC;
    case OpenMode::CreateNew:
      return O_RDWR | O_CREAT | O_EXCL;
    case OpenMode::Append:
      return O_WRONLY | O_APPEND;
  }
  return O_RDONLY;
}
