// The Win32 backend's part of a whole-file write (replace_file.h): a
// temporary file made in the held directory, FlushFileBuffers, and the
// rename over the old name. Where the system has it (Windows 10 and later,
// NTFS) the rename has POSIX semantics: a reader on another node that holds
// the old file with delete sharing keeps reading the old file. Elsewhere
// MoveFileExW waits until no one holds the old file; it is tried again for
// five seconds, time for a nightly run on another node to finish reading,
// before it counts as refused.
#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "console/platform/replace_host.h"
#include "console/platform/win32/host.h"
#include "console/platform/win32/paths.h"

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
constexpr int kMoveTries = 100, kMoveWaitMs = 50;

// FILE_RENAME_INFO as FileRenameInfoEx takes it, with its flags; laid out
// here so that older headers do not matter.
struct RenameInfoEx {
  DWORD Flags;
  HANDLE RootDirectory;
  DWORD FileNameLength;
  WCHAR FileName[1];
};
constexpr DWORD kReplaceIfExists = 0x1, kPosixSemantics = 0x2;
constexpr int kFileRenameInfoEx = 22;

// The open temporary file takes the old file's name at once, whoever holds
// the old one with delete sharing. False where the system does not know it.
bool RenameOverOldFile(HANDLE temp, const std::wstring& target) {
  std::vector<uint8_t> buffer(sizeof(RenameInfoEx) + target.size() * sizeof(WCHAR));
  auto* info = reinterpret_cast<RenameInfoEx*>(buffer.data());
  if (info == nullptr) return false;
  info->Flags = kReplaceIfExists | kPosixSemantics;
  info->RootDirectory = nullptr;
  info->FileNameLength = DWORD(target.size() * sizeof(WCHAR));
  std::copy(target.begin(), target.end(), info->FileName);
  return SetFileInformationByHandle(temp, static_cast<FILE_INFO_BY_HANDLE_CLASS>(kFileRenameInfoEx),
                                    info, DWORD(buffer.size())) != 0;
}

HostStatus Failure(DWORD error) {
  if (error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL) {
    return {DosError::kDiskWriteError, FileFault::Other, Win32ErrorText(error)};
  }
  return WinFailure(error);
}

}  // namespace

HostStatus HostMakeTemporary(int dir, const std::string& beside, int* handle, std::string* made) {
  (void)beside;  // Windows names its temporary files by a serial number
  static DWORD serial = GetTickCount() ^ (GetCurrentProcessId() << 16);
  for (int attempt = 0; attempt < 100; ++attempt) {
    char name[20];
    std::snprintf(name, sizeof name, "~TB%06lX.TMP",
                  static_cast<unsigned long>(++serial & 0xFFFFFF));
    // DELETE access lets the handle rename its own file.
    HANDLE opened = CreateFileW(EntryPath(dir, name).c_str(), GENERIC_WRITE | DELETE, kShareAll,
                                nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (opened != INVALID_HANDLE_VALUE) {
      *handle = DescriptorOf(opened);
      *made = name;
      return {};
    }
    if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) break;
  }
  return Failure(GetLastError());
}

HostStatus HostSync(int handle) {
  if (!FlushFileBuffers(HandleOf(handle))) return Failure(GetLastError());
  return {};
}

void HostKeepPermissions(int /*from*/, int /*to*/) {
  // The new file takes the directory's inherited permissions, as the old did.
}

HostStatus HostReplace(int dir, const std::string& from, int* handle, const std::string& to) {
  const std::wstring target = EntryPath(dir, to);
  const bool renamed = RenameOverOldFile(HandleOf(*handle), target);
  CloseHandle(HandleOf(*handle));
  *handle = -1;
  if (renamed) return {};
  const std::wstring temp = EntryPath(dir, from);
  for (int attempt = 0;; ++attempt) {
    if (MoveFileExW(temp.c_str(), target.c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      return {};
    }
    const DWORD error = GetLastError();
    const bool held = error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ||
                      error == ERROR_ACCESS_DENIED;
    if (!held || attempt + 1 >= kMoveTries) {
      HostStatus failed = Failure(error);
      if (held) failed.Fault = FileFault::Held;
      return failed;
    }
    Sleep(kMoveWaitMs);
  }
}

void HostSyncDirectory(int /*dir*/) {
  // MOVEFILE_WRITE_THROUGH, or the rename on an open handle, already did.
}

bool HostHeldAgainstRename(const std::string& hostPath) {
  HANDLE asking = CreateFileW(Widen(hostPath).c_str(), DELETE, kShareAll, nullptr, OPEN_EXISTING,
                              FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (asking != INVALID_HANDLE_VALUE) {
    CloseHandle(asking);
    return false;
  }
  return GetLastError() == ERROR_SHARING_VIOLATION;
}
