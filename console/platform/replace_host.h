// Inside the file layer: the host calls a whole-file write needs beyond
// host_files.h (replace_file.h), from each backend's replace_file.cpp.
// Nothing outside console/platform/ includes this.
#pragma once

#include <string>

#include "console/platform/host_files.h"

// A new file beside `beside` in dir, made for writing only, its name free
// before (".TARNBEK.DAT.k3Zq9a" on POSIX, "~TB1A2B3C.TMP" on Windows).
HostStatus HostMakeTemporary(int dir, const std::string& beside, int* handle, std::string* made);
// The file's bytes on the disk.
HostStatus HostSync(int handle);
// What the sysop gave the old file (its permissions; its owner, when this
// run may give one) given to the new one.
void HostKeepPermissions(int from, int to);
// The temporary file `from` of dir takes the name `to`, over the file of
// that name if there is one. Takes over *handle, the temporary file's open
// handle, and closes it.
HostStatus HostReplace(int dir, const std::string& from, int* handle, const std::string& to);
// The directory's entries on the disk.
void HostSyncDirectory(int dir);
// Windows: another program holds the file without delete sharing, so no
// new file can take its name while it is open. Never on POSIX.
bool HostHeldAgainstRename(const std::string& hostPath);
