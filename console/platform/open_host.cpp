// Opens by host path, the same on every host: the installed manual and
// other files that lie outside the BBS's drives.

#include "console/platform/dos_files.h"
#include "console/platform/what_if.h"

std::optional<DosFile> DosFile::OpenHost(const std::string& hostPath, OpenMode mode, int* error) {
  // Files outside the BBS are only read; a what-if run changes nothing anywhere.
  if (WhatIfRun() && mode != OpenMode::ReadOnly) {
    if (error) *error = DosError::kAccessDenied;
    return std::nullopt;
  }
  return OpenHostFile(hostPath, hostPath, mode, error);
}
