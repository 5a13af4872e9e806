// DOS paths on Windows. The BBS's own paths ("C:\RG\MSGS\") are Windows paths
// already and are used as they stand; case is the file system's business.
// TARNBEK_DRIVE_x, when set, maps drive x to a directory (a board moved to
// another drive or to a share): the path's drive and root are replaced by it,
// and "." and ".." never climb above it.
#include <cwchar>
#include <vector>

#include "console/platform/cp437.h"
#include "console/platform/dos_files.h"
#include "console/platform/dos_names.h"
#include "console/platform/drive_map.h"
#include "console/platform/win32/paths.h"

namespace {

struct DriveTable {
  bool Loaded = false;
  std::wstring Roots[26];  // empty while not mapped
};

DriveTable& RawTable() {
  static DriveTable table;
  return table;
}

DriveTable& Table() {
  if (!RawTable().Loaded) ResetDriveMap();
  return RawTable();
}

bool IsSeparator(char ch) {
  return ch == '\\' || ch == '/';
}
bool IsDriveLetter(char ch) {
  return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
}

std::wstring FullPath(const std::wstring& path) {
  DWORD length = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (length == 0) return path;
  std::wstring full(length, L'\0');
  length = GetFullPathNameW(path.c_str(), length, full.data(), nullptr);
  full.resize(length);
  return full;
}

std::wstring WithoutTrailingSeparators(std::wstring path) {
  // "C:\" stays a root.
  while (path.size() > 3 && (path.back() == L'\\' || path.back() == L'/')) path.pop_back();
  return path;
}

std::wstring CurrentDirectory() {
  DWORD length = GetCurrentDirectoryW(0, nullptr);
  std::wstring dir(length, L'\0');
  length = GetCurrentDirectoryW(length, dir.data());
  dir.resize(length);
  return WithoutTrailingSeparators(dir);
}

bool SameWinPath(const std::wstring& a, const std::wstring& b) {
  return CompareStringOrdinal(a.c_str(), int(a.size()), b.c_str(), int(b.size()), TRUE) ==
         CSTR_EQUAL;
}

bool WinPathWithin(const std::wstring& path, const std::wstring& root) {
  if (path.size() < root.size()) return false;
  if (!SameWinPath(path.substr(0, root.size()), root)) return false;
  return path.size() == root.size() || path[root.size()] == L'\\' || root.back() == L'\\';
}

// The mapped drive whose root holds the current directory, nearest first.
int MappedCurrentDrive(const std::wstring& cwd) {
  const DriveTable& table = Table();
  int best = -1;
  for (int i = 0; i < 26; ++i) {
    const std::wstring& root = table.Roots[i];
    if (root.empty() || !WinPathWithin(cwd, root)) continue;
    if (best < 0 || root.size() > table.Roots[best].size()) best = i;
  }
  return best;
}

std::vector<std::string> Components(std::string_view path) {
  std::vector<std::string> parts;
  size_t at = 0;
  while (at < path.size()) {
    size_t end = at;
    while (end < path.size() && !IsSeparator(path[end])) ++end;
    if (end > at) parts.emplace_back(path.substr(at, end - at));
    at = end + 1;
  }
  return parts;
}

// Components below a mapped root, "." and ".." applied without leaving it.
std::wstring BelowRoot(const std::wstring& root, const std::vector<std::string>& parts) {
  std::vector<std::string> stack;
  for (const std::string& part : parts) {
    if (part == ".") continue;
    if (part == "..") {
      if (!stack.empty()) stack.pop_back();
      continue;
    }
    stack.push_back(part);
  }
  std::wstring path = root;
  for (const std::string& part : stack) path = WinJoin(path, WinName(part));
  return path;
}

}  // namespace

std::wstring WinName(std::string_view dosName) {
  return Widen(PrintableAscii(dosName) ? std::string(dosName) : Cp437ToUtf8(dosName));
}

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

std::optional<std::wstring> FinalWinPath(const std::wstring& path) {
  HANDLE handle = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  std::wstring final(MAX_PATH, L'\0');
  DWORD length = GetFinalPathNameByHandleW(handle, final.data(), DWORD(final.size()), 0);
  if (length >= final.size()) {
    final.resize(length + 1);
    length = GetFinalPathNameByHandleW(handle, final.data(), DWORD(final.size()), 0);
  }
  CloseHandle(handle);
  if (length == 0) return FullPath(path);  // the system cannot say: the full path will do
  final.resize(length);
  if (final.rfind(L"\\\\?\\UNC\\", 0) == 0) {
    final = L"\\\\" + final.substr(8);
  } else if (final.rfind(L"\\\\?\\", 0) == 0) {
    final = final.substr(4);
  }
  return WithoutTrailingSeparators(final);
}

void ResetDriveMap() {
  DriveTable& table = RawTable();
  table = DriveTable{};
  table.Loaded = true;
  for (int i = 0; i < 26; ++i) {
    std::wstring name = L"TARNBEK_DRIVE_";
    name += wchar_t(L'A' + i);
    const wchar_t* value = _wgetenv(name.c_str());
    if (value && *value) table.Roots[i] = WithoutTrailingSeparators(FullPath(value));
  }
}

std::optional<WinPath> ResolveWinPath(std::string_view dosPath) {
  WinPath result;
  char letter = 0;
  std::string_view rest = dosPath;
  if (rest.size() >= 2 && rest[1] == ':' && IsDriveLetter(rest[0])) {
    letter = char(FoldCp437(uint8_t(rest[0])));
    rest.remove_prefix(2);
  }
  const bool rooted = !rest.empty() && IsSeparator(rest.front());
  const std::vector<std::string> parts = Components(rest);
  const DriveTable& table = Table();
  const std::wstring cwd = CurrentDirectory();
  int mapped = letter ? letter - 'A' : -1;
  if (mapped >= 0 && table.Roots[mapped].empty()) mapped = -1;
  // A rooted path without a letter is on the current drive, which may be a
  // mapped one.
  if (!letter && rooted) mapped = MappedCurrentDrive(cwd);
  if (mapped >= 0) {
    const std::wstring& root = table.Roots[mapped];
    result.Drive = char('A' + mapped);
    result.Root = root;
    if (!rooted && WinPathWithin(cwd, root)) {
      // "C:NAME" on the drive that holds the current directory.
      std::vector<std::string> below;
      std::wstring_view inside = std::wstring_view(cwd).substr(root.size());
      for (const std::string& part : Components(Narrow(inside))) below.push_back(part);
      below.insert(below.end(), parts.begin(), parts.end());
      // The current directory's own names are host names: spell them as CP437.
      std::vector<std::string> dosBelow;
      for (const std::string& part : below) {
        auto dos = HostNameToDos(part);
        dosBelow.push_back(dos ? *dos : part);
      }
      result.Host = BelowRoot(root, dosBelow);
    } else {
      result.Host = BelowRoot(root, parts);
    }
  } else {
    // Native: the path as it stands, in the system's spelling.
    std::wstring native;
    if (letter) {
      native += wchar_t(letter);
      native += L':';
    }
    if (rooted) native += L'\\';
    for (size_t i = 0; i < parts.size(); ++i) {
      if (i) native += L'\\';
      native += WinName(parts[i]);
    }
    if (native.empty()) native = L".";
    if (native.size() == 2 && native[1] == L':') native += L'.';  // "C:" is C:'s current directory
    result.Host = FullPath(native);
    if (result.Host.size() >= 2 && result.Host[1] == L':') {
      result.Drive = char(FoldCp437(uint8_t(result.Host[0])));
      result.Root = result.Host.substr(0, 3);
    }
  }
  result.Host = WithoutTrailingSeparators(result.Host);
  if (!parts.empty()) result.Given = Cp437ToUtf8(parts.back());
  result.Attributes = GetFileAttributesW(result.Host.c_str());
  result.Exists = result.Attributes != INVALID_FILE_ATTRIBUTES;
  return result;
}

// An unmapped letter is the system's own drive here, not one to infer.
std::string DriveMappingText(char letter) {
  const DriveTable& table = Table();
  std::string drive = std::string(1, letter) + ":";
  std::string variable = "TARNBEK_DRIVE_" + std::string(1, letter);
  const std::wstring& root = table.Roots[letter - 'A'];
  if (root.empty()) return drive + " is the system's own (" + variable + " is not set)";
  return drive + " = " + Narrow(root) + " (" + variable + ")";
}

std::wstring CurrentWinDirectory() {
  return CurrentDirectory();
}

bool WinPathInside(const std::wstring& path, const std::wstring& root) {
  return WinPathWithin(path, root);
}
