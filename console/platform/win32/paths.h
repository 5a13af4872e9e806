// Inside the Win32 backend: DOS paths as Windows paths. DOS paths are native
// here; a drive letter with TARNBEK_DRIVE_x set stands for that directory.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "console/platform/win32/host.h"

struct WinPath {
  std::wstring Host;    // full Windows path (no trailing separator but at a root)
  std::string Given;    // the last component as the caller spelled it (UTF-8)
  bool Exists = false;  // the whole path names an existing entry
  char Drive = 0;       // the drive letter, 0 when not known
  std::wstring Root;    // the drive's root directory
  DWORD Attributes = INVALID_FILE_ATTRIBUTES;
};

// Nothing when the path cannot be a Windows path at all.
std::optional<WinPath> ResolveWinPath(std::string_view dosPath);
// The directory that holds a full Windows path.
std::wstring WinParent(const std::wstring& path);
std::wstring WinJoin(const std::wstring& dir, std::wstring_view name);
// The canonical path of an existing file or directory (links and case
// resolved by the system), without the "\\?\" prefix; nothing when missing.
std::optional<std::wstring> FinalWinPath(const std::wstring& path);
std::wstring CurrentWinDirectory();
// path is root itself or lies below it (case ignored).
bool WinPathInside(const std::wstring& path, const std::wstring& root);
// A DOS name (CP437) as a Windows name.
std::wstring WinName(std::string_view dosName);
