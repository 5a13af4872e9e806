#include "console/platform/replace_file.h"

#include <optional>
#include <string>

#include "console/platform/cp437.h"
#include "console/platform/dos_directory.h"
#include "console/platform/dos_files.h"
#include "console/platform/dos_names.h"
#include "console/platform/replace_host.h"
#include "console/platform/what_if.h"

namespace {

// What-if mode: the same turns as a real write, with the content kept in
// memory by the file layer, so that later reads in the run see the new file.
int WriteWithoutChanges(std::string_view dosPath, std::span<const uint8_t> bytes, Placing how) {
  if (auto old = DosFile::Open(dosPath, OpenMode::ReadWrite)) {
    old->Close();
    if (how == Placing::OnlyIfAbsent) return kNameTaken;
  } else if (old.Error() != DosError::kFileNotFound) {
    return old.Error();
  }
  auto file = DosFile::Open(dosPath, OpenMode::Create);
  if (!file) return file.Error();
  file->WriteAt(0, bytes);
  file->Close();
  return 0;
}

}  // namespace

int WriteWholeFile(std::string_view dosPath, std::span<const uint8_t> bytes, Placing how) {
  if (WhatIfRun()) return WriteWithoutChanges(dosPath, bytes, how);
  std::string name;
  Opened<DosDirectory> dir = DosDirectory::OpenParent(dosPath, &name);
  if (!dir) return dir.Error() != 0 ? dir.Error() : DosError::kPathNotFound;
  return dir->PlaceWhole(name, bytes, how);
}

int DosDirectory::PlaceWhole(std::string_view name, std::span<const uint8_t> bytes, Placing how) {
  if (NameFault(name) != FileFault::None) return DosError::kAccessDenied;
  // The old file, when there is one: an ordinary file (never a link, a
  // directory or a FIFO) that this run may write, as a rewrite in place
  // would need. It stays open, for its permissions.
  const std::optional<std::string> found = HostName(name);
  HostDescriptor old;
  if (found) {
    if (how == Placing::OnlyIfAbsent) return kNameTaken;
    int fd = -1;
    HostFacts facts;
    HostStatus opened =
        HostOpenEntry(fd_.Get(), *found, HostAccess::ReadWrite, HostCreate::Existing, &fd, &facts);
    if (!opened.Ok()) return opened.Error;
    old = HostDescriptor(fd);
    if (facts.Kind != HostKind::Regular) return DosError::kAccessDenied;
  }
  const std::string target =
      found ? *found : (PrintableAscii(name) ? std::string(name) : Cp437ToUtf8(name));

  int fd = -1;
  std::string temp;
  if (HostStatus made = HostMakeTemporary(fd_.Get(), target, &fd, &temp); !made.Ok()) {
    return made.Error;
  }
  HostStatus done = HostWrite(fd, 0, bytes);
  if (done.Ok() && old.Get() != -1) HostKeepPermissions(old.Get(), fd);
  if (done.Ok()) done = HostSync(fd);
  old = HostDescriptor();
  if (done.Ok() && how == Placing::Replace) {
    done = HostReplace(fd_.Get(), temp, &fd, target);
  } else if (done.Ok()) {
    // Only while the name is free: a file another node made meanwhile stays.
    HostClose(fd);
    fd = -1;
    done = HostRename(fd_.Get(), temp, fd_.Get(), target);
    if (!done.Ok() && HostName(name)) done = HostStatus(kNameTaken, FileFault::Other);
  }
  if (fd != -1) HostClose(fd);
  if (!done.Ok()) {
    HostErase(fd_.Get(), temp);
    return done.Error;
  }
  // The new name itself on the disk, not only the file's bytes.
  HostSyncDirectory(fd_.Get());
  return 0;
}
