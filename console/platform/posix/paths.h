// Inside the file layer: DOS paths turned into host paths (through the drive
// table of drive_map.h). Nothing outside console/platform/posix/ includes this.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/platform/dos_files.h"
#include "console/platform/dos_names.h"

struct ResolvedPath {
  std::string Host;       // the host path; a missing last component as it was given
  std::string GivenName;  // the last component as the caller spelled it (UTF-8)
  bool Exists = false;    // the whole path names an existing entry
  char Drive = 0;         // the drive letter, 0 while the current drive has none known
  std::string Root;       // the host root of the path's drive ("/" when not known)
};

// Nothing when the drive's root or a directory on the way cannot be found.
std::optional<ResolvedPath> ResolveDosPath(std::string_view dosPath);

// The exact host name of the entry of hostDir that dosName (CP437) names:
// the exact spelling when it exists, else the first entry equal without case.
std::optional<std::string> FindEntry(const std::string& hostDir, std::string_view dosName);

// The open(2) flags of a DOS open mode.
int HostOpenFlags(OpenMode mode);
std::string JoinHost(const std::string& dir, std::string_view name);
std::string HostParent(const std::string& path);
// path is root itself or lies below it.
bool HostPathWithin(const std::string& path, const std::string& root);
