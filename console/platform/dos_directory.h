// One directory held open while a job works through its files: each file is
// opened by the name the directory search gave, relative to the directory,
// so the directory's DOS path is not resolved again for every file. The twit
// filter opens every *.MSG file of an echomail directory this way.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "console/platform/dos_files.h"

class DosDirectory {
 public:
  // Nothing when the directory does not exist; the DOS error number goes to
  // *error when given.
  static std::optional<DosDirectory> Open(std::string_view dosPath, int* error = nullptr);

  // Opens the entry named exactly as FindFiles listed it (CP437). The file
  // carries the directory's DOS path plus the name as its name.
  std::optional<DosFile> OpenFile(std::string_view name, OpenMode mode, int* error = nullptr);
  const std::string& Name() const { return name_; }  // the DOS path it was opened by

 private:
  DosDirectory(int fd, std::string name) : fd_(fd), name_(std::move(name)) {}
  std::optional<DosFile> OpenWithoutChanges(std::string_view name, const std::string& hostName,
                                            OpenMode mode, int* error);
  HostDescriptor fd_;
  std::string name_;
};
