// A whole file written beside its name and moved over it, on Windows. The
// old file is opened for writing first, with every sharing allowed, so that
// a file this run could not rewrite in place (its permissions, a read-only
// attribute) is not replaced either. The move is a rename with POSIX
// semantics where the system has it (Windows 10 and later, NTFS): a reader
// on another node that holds the old file with delete sharing keeps reading
// the old file. Elsewhere MoveFileExW waits until no one holds the old file;
// it is tried again for a while before it counts as refused.
#include <algorithm>
#include <cwchar>
#include <string>
#include <vector>

#include "console/platform/dos_files.h"
#include "console/platform/replace_file.h"
#include "console/platform/win32/host.h"
#include "console/platform/win32/paths.h"

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// How long a move waits for another program to let go of the old file:
// five seconds, time for a nightly run on another node to finish reading.
constexpr int kMoveTries = 100, kMoveWaitMs = 50;

int CheckOldFile(const WinPath& path) {
  if (path.Attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) {
    return DosError::kAccessDenied;
  }
  if (path.Attributes & FILE_ATTRIBUTE_READONLY) return DosError::kAccessDenied;
  HANDLE old = CreateFileW(path.Host.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING,
                           FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (old == INVALID_HANDLE_VALUE) return DosErrorFromWin32(GetLastError());
  CloseHandle(old);
  return 0;
}

// A new file beside the name ("~TB1A2B3C.TMP"), made for writing only.
HANDLE MakeTemporary(const std::wstring& dir, std::wstring* made) {
  // DELETE access lets the handle rename its own file.
  static DWORD serial = GetTickCount() ^ (GetCurrentProcessId() << 16);
  for (int attempt = 0; attempt < 100; ++attempt) {
    wchar_t name[20];
    swprintf(name, 20, L"~TB%06lX.TMP", static_cast<unsigned long>(++serial & 0xFFFFFF));
    std::wstring temp = WinJoin(dir, name);
    HANDLE handle = CreateFileW(temp.c_str(), GENERIC_WRITE | DELETE, kShareAll, nullptr,
                                CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
      *made = temp;
      return handle;
    }
    if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) break;
  }
  return INVALID_HANDLE_VALUE;
}

DWORD WriteAll(HANDLE handle, std::span<const uint8_t> bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const DWORD chunk = DWORD(std::min<size_t>(bytes.size() - done, 1u << 30));
    DWORD put = 0;
    if (!WriteFile(handle, bytes.data() + done, chunk, &put, nullptr)) return GetLastError();
    if (put == 0) return ERROR_DISK_FULL;
    done += put;
  }
  return ERROR_SUCCESS;
}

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

DWORD Move(const std::wstring& temp, const std::wstring& target, Placing how) {
  const DWORD flags =
      MOVEFILE_WRITE_THROUGH | (how == Placing::Replace ? MOVEFILE_REPLACE_EXISTING : 0);
  for (int attempt = 0;; ++attempt) {
    if (MoveFileExW(temp.c_str(), target.c_str(), flags)) return ERROR_SUCCESS;
    DWORD error = GetLastError();
    const bool held = error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ||
                      (error == ERROR_ACCESS_DENIED && how == Placing::Replace);
    if (!held || attempt + 1 >= kMoveTries) return error;
    Sleep(kMoveWaitMs);
  }
}

int DosErrorOfWrite(DWORD error) {
  switch (error) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return DosError::kDiskWriteError;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return kNameTaken;
    default:
      return DosErrorFromWin32(error);
  }
}

}  // namespace

int PlaceWholeFile(std::string_view dosPath, std::span<const uint8_t> bytes, Placing how) {
  auto path = ResolveWinPath(dosPath);
  if (!path) return DosError::kPathNotFound;
  const std::wstring dir = WinParent(path->Host);
  const DWORD dirAttributes = GetFileAttributesW(dir.c_str());
  if (dirAttributes == INVALID_FILE_ATTRIBUTES || !(dirAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
    return DosError::kPathNotFound;
  }
  if (path->Exists) {
    if (how == Placing::OnlyIfAbsent) return kNameTaken;
    if (int refused = CheckOldFile(*path)) return refused;
  }
  std::wstring temp;
  HANDLE handle = MakeTemporary(dir, &temp);
  if (handle == INVALID_HANDLE_VALUE) return DosErrorOfWrite(GetLastError());
  DWORD failed = WriteAll(handle, bytes);
  if (failed == ERROR_SUCCESS && !FlushFileBuffers(handle)) failed = GetLastError();
  bool renamed =
      failed == ERROR_SUCCESS && how == Placing::Replace && RenameOverOldFile(handle, path->Host);
  if (!CloseHandle(handle) && failed == ERROR_SUCCESS) failed = GetLastError();
  if (failed == ERROR_SUCCESS && !renamed) failed = Move(temp, path->Host, how);
  if (failed != ERROR_SUCCESS) {
    DeleteFileW(temp.c_str());
    return DosErrorOfWrite(failed);
  }
  return 0;
}
