// The drive table on Windows. DOS paths are native here: a letter is the
// system's own drive unless TARNBEK_DRIVE_x maps it to a directory (a board
// moved to another drive or to a share); nothing is ever inferred.
#include "console/platform/drive_map.h"

#include <cwctype>

#include "console/platform/dos_files.h"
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

std::wstring FullPath(const std::wstring& path) {
  DWORD length = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (length == 0) return path;
  std::wstring full(length, L'\0');
  length = GetFullPathNameW(path.c_str(), length, full.data(), nullptr);
  full.resize(length);
  return full;
}

bool Within(const std::wstring& path, const std::wstring& root) {
  if (path.size() < root.size()) return false;
  if (CompareStringOrdinal(path.c_str(), int(root.size()), root.c_str(), int(root.size()), TRUE) !=
      CSTR_EQUAL) {
    return false;
  }
  return path.size() == root.size() || path[root.size()] == L'\\' || root.back() == L'\\';
}

}  // namespace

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

void SetMainDrive(char /*letter*/, std::string_view /*firstComponent*/) {}

std::optional<std::string> DriveRoot(char letter) {
  if (letter < 'A' || letter > 'Z') return std::nullopt;
  const std::wstring& root = Table().Roots[letter - 'A'];
  if (!root.empty()) return Narrow(root);
  return std::string(1, letter) + ":\\";
}

std::optional<std::string> CurrentDriveRoot(char* letter) {
  const DriveTable& table = Table();
  const std::wstring cwd = Widen(CurrentHostDirectory());
  int best = -1;
  for (int i = 0; i < 26; ++i) {
    const std::wstring& root = table.Roots[i];
    if (root.empty() || !Within(cwd, root)) continue;
    if (best < 0 || root.size() > table.Roots[best].size()) best = i;
  }
  if (best >= 0) {
    *letter = char('A' + best);
    return Narrow(table.Roots[best]);
  }
  if (cwd.size() >= 2 && cwd[1] == L':') {
    *letter = char(std::towupper(cwd[0]));
    return Narrow(cwd.substr(0, 2)) + "\\";
  }
  *letter = 0;
  return std::nullopt;  // a share without a letter: relative names only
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
