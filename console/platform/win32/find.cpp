// The Win32 backend's raw directory listing: FindFirstFileExW over the held
// directory, each entry with the attributes the system gives (reparse
// points, devices, the hidden and system bits).
#include "console/platform/host_files.h"
#include "console/platform/win32/paths.h"

HostStatus HostList(int dir, std::vector<HostListing>* entries) {
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileExW(EntryPath(dir, "*").c_str(), FindExInfoBasic, &data,
                                 FindExSearchNameMatch, nullptr, 0);
  if (find == INVALID_HANDLE_VALUE) return {};
  do {
    HostListing entry;
    entry.Name = Narrow(data.cFileName);
    const DWORD attributes = data.dwFileAttributes;
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
      entry.Kind = HostKind::Link;
    } else if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
      entry.Kind = HostKind::Directory;
    } else if (attributes & FILE_ATTRIBUTE_DEVICE) {
      entry.Kind = HostKind::Other;
    } else {
      entry.Kind = HostKind::Regular;
    }
    entry.Hidden = attributes & FILE_ATTRIBUTE_HIDDEN;
    entry.System = attributes & FILE_ATTRIBUTE_SYSTEM;
    entries->push_back(std::move(entry));
  } while (FindNextFileW(find, &data));
  FindClose(find);
  return {};
}
