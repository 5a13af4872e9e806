// Inside the Win32 backend: host path text. Nothing outside
// console/platform/win32/ includes this.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "console/platform/host_files.h"
#include "console/platform/win32/host.h"

// What the backend's file, directory and listing calls share (files.cpp):
// the result of a failed call, the facts of an open handle, and the path of
// an entry of a held directory.
HostStatus WinFailure(DWORD error);
void FactsOf(HANDLE handle, HostFacts* facts);
std::wstring EntryPath(int dir, const std::string& name);

// The directory that holds a full Windows path.
std::wstring WinParent(const std::wstring& path);
std::wstring WinJoin(const std::wstring& dir, std::wstring_view name);
// The canonical path of an existing file or directory (links and case
// resolved by the system), without the "\\?\" prefix; nothing when missing.
std::optional<std::wstring> FinalWinPath(const std::wstring& path);
// The path of an open handle as the system names it, "\\?\" kept (so that
// names are taken as they stand); empty when it cannot say.
std::wstring HandlePath(HANDLE handle);
std::wstring WithoutTrailingSeparators(std::wstring path);
