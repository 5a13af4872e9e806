// The Win32 backend's directory calls. A held directory is a handle; what is
// done inside it is done on the path the system gives for that handle at
// that moment, so a directory renamed meanwhile is still the one acted in,
// and every entry is opened with FILE_FLAG_OPEN_REPARSE_POINT: a reparse
// point (a link, a junction) is never followed.
#include "console/platform/host_files.h"
#include "console/platform/win32/paths.h"

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
constexpr DWORD kDirectoryAccess = FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | SYNCHRONIZE;

}  // namespace

HostStatus HostOpenDirectoryPath(const std::string& hostPath, int* handle) {
  HANDLE opened = CreateFileW(Widen(hostPath).c_str(), kDirectoryAccess, kShareAll, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (opened == INVALID_HANDLE_VALUE) return WinFailure(GetLastError());
  *handle = DescriptorOf(opened);
  return {};
}

HostStatus HostOpenSubdirectory(int dir, const std::string& name, int* handle) {
  HANDLE opened =
      CreateFileW(EntryPath(dir, name).c_str(), kDirectoryAccess, kShareAll, nullptr, OPEN_EXISTING,
                  FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (opened == INVALID_HANDLE_VALUE) return WinFailure(GetLastError());
  HostFacts facts;
  FactsOf(opened, &facts);
  if (facts.Kind != HostKind::Directory) {
    CloseHandle(opened);
    if (facts.Kind == HostKind::Link) return {DosError::kAccessDenied, FileFault::Link};
    return {DosError::kPathNotFound, FileFault::NotFound};
  }
  *handle = DescriptorOf(opened);
  return {};
}

HostStatus HostStatEntry(int dir, const std::string& name, HostFacts* facts) {
  *facts = HostFacts{};
  HANDLE opened = CreateFileW(EntryPath(dir, name).c_str(), FILE_READ_ATTRIBUTES, kShareAll,
                              nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (opened == INVALID_HANDLE_VALUE) {
    DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return {};
    return WinFailure(error);
  }
  FactsOf(opened, facts);
  CloseHandle(opened);
  return {};
}

std::optional<std::string> HostEntryName(int dir, const std::string& name) {
  if (name.find_first_of("*?") != std::string::npos) return std::nullopt;
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileExW(EntryPath(dir, name).c_str(), FindExInfoBasic, &data,
                                 FindExSearchNameMatch, nullptr, 0);
  if (find == INVALID_HANDLE_VALUE) return std::nullopt;
  FindClose(find);
  return Narrow(data.cFileName);  // as the disk spells it
}

bool HostMayWrite(int dir, const std::string& name) {
  const DWORD attributes = GetFileAttributesW(EntryPath(dir, name).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_READONLY);
}

HostStatus HostErase(int dir, const std::string& name) {
  // The file itself is opened and marked for deletion: a name swapped since
  // the check leads to a reparse point at most, which is what is then erased.
  HANDLE opened =
      CreateFileW(EntryPath(dir, name).c_str(), DELETE | FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                  OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (opened == INVALID_HANDLE_VALUE) return WinFailure(GetLastError());
  FILE_DISPOSITION_INFO gone{};
  gone.DeleteFile = TRUE;
  const BOOL done = SetFileInformationByHandle(opened, FileDispositionInfo, &gone, sizeof gone);
  const DWORD error = done ? 0 : GetLastError();
  CloseHandle(opened);
  if (!done) return WinFailure(error);
  return {};
}

HostStatus HostRename(int fromDir, const std::string& from, int toDir, const std::string& to) {
  const std::wstring source = EntryPath(fromDir, from), target = EntryPath(toDir, to);
  // No MOVEFILE_REPLACE_EXISTING, no MOVEFILE_COPY_ALLOWED: never over a
  // file, never to another drive.
  const BOOL moved = MoveFileExW(source.c_str(), target.c_str(), 0);
  const DWORD error = moved ? 0 : GetLastError();
  const bool sameName = CompareStringOrdinal(source.c_str(), int(source.size()), target.c_str(),
                                             int(target.size()), TRUE) == CSTR_EQUAL;
  // A new spelling that did not take (wine keeps the old one) is taken as a
  // failure to rename, and made in two steps below.
  const bool spelt = moved && (!sameName || HostEntryName(toDir, to) == to);
  if (!spelt) {
    if (!moved && error != ERROR_ALREADY_EXISTS && error != ERROR_FILE_EXISTS) {
      return WinFailure(error);
    }
    // The file itself under another case (wine keeps the old spelling): by
    // way of a name of our own in the same directory.
    const std::wstring step = target + L".~ren";
    if (!MoveFileExW(source.c_str(), step.c_str(), 0)) return WinFailure(GetLastError());
    if (!MoveFileExW(step.c_str(), target.c_str(), 0)) {
      DWORD failure = GetLastError();
      MoveFileExW(step.c_str(), source.c_str(), 0);
      return WinFailure(failure);
    }
  }
  return {};
}

HostStatus HostMakeDirectory(int dir, const std::string& name) {
  if (!CreateDirectoryW(EntryPath(dir, name).c_str(), nullptr)) return WinFailure(GetLastError());
  return {};
}

HostStatus HostRemoveDirectory(int dir, const std::string& name) {
  if (!RemoveDirectoryW(EntryPath(dir, name).c_str())) return WinFailure(GetLastError());
  return {};
}
