// Record locks on Windows: LockFileEx on the file's handle. A locked byte
// cannot be read or written through any other handle, which is why the
// byte lies far beyond the end of the file, where the BBS never goes.
#include "console/platform/dos_files.h"
#include "console/platform/host_files.h"
#include "console/platform/win32/host.h"

namespace {

OVERLAPPED At(uint64_t offset) {
  OVERLAPPED at{};
  at.Offset = DWORD(offset & 0xFFFFFFFFu);
  at.OffsetHigh = DWORD(offset >> 32);
  return at;
}

}  // namespace

int HostLockByte(int fd, uint64_t offset, bool exclusive, bool wait, bool* busy, std::string* why) {
  OVERLAPPED at = At(offset);
  DWORD flags = exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0;
  if (!wait) flags |= LOCKFILE_FAIL_IMMEDIATELY;
  if (LockFileEx(HandleOf(fd), flags, 0, 1, 0, &at)) return 0;
  const DWORD error = GetLastError();
  if (!wait && (error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING)) {
    *busy = true;
    return DosError::kAccessDenied;
  }
  *why = Win32ErrorText(error);
  return DosErrorFromWin32(error);
}

void HostUnlockByte(int fd, uint64_t offset) {
  OVERLAPPED at = At(offset);
  UnlockFileEx(HandleOf(fd), 0, 1, 0, &at);
}
