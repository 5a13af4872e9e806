// Host path text on Windows: "\" between names, the current directory, and
// the system's own names for a path and for a handle.
#include "console/platform/win32/paths.h"

#include "console/platform/dos_files.h"
#include "console/platform/host_files.h"

// Takes off every trailing separator, so "C:\GAMES\\" gives "C:\GAMES"; three characters or fewer
// are left as they are.
std::wstring WithoutTrailingSeparators(std::wstring path) {
  // "C:\" stays a root.
  while (path.size() > 3 && (path.back() == L'\\' || path.back() == L'/')) path.pop_back();
  return path;
}

// An empty dir gives "\NAME", rooted on the current drive, so EntryPath returns before joining
// when it has no directory.
std::wstring WinJoin(const std::wstring& dir, std::wstring_view name) {
  std::wstring path = dir;
  if (path.empty() || (path.back() != L'\\' && path.back() != L'/')) path += L'\\';
  path += name;
  return path;
}

std::wstring WinParent(const std::wstring& path) {
  size_t slash = path.find_last_of(L"\\/");
  if (slash == std::wstring::npos) return L".";
  // "C:\NAME" has the root "C:\" as its parent.
  if (slash == 2 && path.size() > 1 && path[1] == L':') return path.substr(0, 3);
  return path.substr(0, slash);
}

std::wstring HandlePath(HANDLE handle) {
  std::wstring final(MAX_PATH, L'\0');
  DWORD length = GetFinalPathNameByHandleW(handle, final.data(), DWORD(final.size()), 0);
  // A buffer too small returns the size needed, a success the length without the terminator; a
  // failure returns 0, which leaves the empty string EntryPath tests for.
  if (length >= final.size()) {
    final.resize(length + 1);
    length = GetFinalPathNameByHandleW(handle, final.data(), DWORD(final.size()), 0);
  }
  final.resize(length);
  return final;
}

std::optional<std::wstring> FinalWinPath(const std::wstring& path) {
  // Backup semantics let a directory be opened too; without the reparse-point flag, links are
  // followed to their target.
  HANDLE handle = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  std::wstring final = HandlePath(handle);
  CloseHandle(handle);
  if (final.empty()) return path;
  // Tested before the shorter prefix, which it also matches: "\\?\UNC\srv\share" becomes
  // "\\srv\share".
  if (final.rfind(L"\\\\?\\UNC\\", 0) == 0) {
    final = L"\\\\" + final.substr(8);
  } else if (final.rfind(L"\\\\?\\", 0) == 0) {
    final = final.substr(4);
  }
  return WithoutTrailingSeparators(final);
}

std::string CurrentHostDirectory() {
  DWORD length = GetCurrentDirectoryW(0, nullptr);
  std::wstring dir(length, L'\0');
  length = GetCurrentDirectoryW(length, dir.data());
  // The first call counted the terminator, the second does not, so this drops it.
  dir.resize(length);
  return Narrow(WithoutTrailingSeparators(dir));
}

// The UTF-8 twin of WinJoin, with the same rule for an empty dir.
std::string HostJoin(const std::string& dir, const std::string& name) {
  std::string path = dir;
  if (path.empty() || (path.back() != '\\' && path.back() != '/')) path += '\\';
  return path + name;
}

char HostSeparator() {
  return '\\';
}

bool LooksLikeHostPath(std::string_view /*typed*/) {
  return false;  // DOS paths are the host's own here
}
