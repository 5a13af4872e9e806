// What is done inside a held directory, the same on every host: opens that
// check what they opened before anything is used, erases and renames of
// what the directory holds now, and the listing's filter and order over the
// backend's raw listing. In what-if mode the opens are read-only and the
// changes stay in memory (what_if_files.h), after the same checks.
#include <algorithm>

#include "console/platform/cp437.h"
#include "console/platform/dos_directory.h"
#include "console/platform/dos_names.h"
#include "console/platform/host_files.h"
#include "console/platform/stop_request.h"
#include "console/platform/test_seam.h"
#include "console/platform/what_if_files.h"

namespace {

bool Writes(OpenMode mode) {
  return mode != OpenMode::ReadOnly;
}

bool Creates(OpenMode mode) {
  return mode == OpenMode::Create || mode == OpenMode::CreateNew;
}

HostAccess AccessOf(OpenMode mode) {
  return mode == OpenMode::ReadOnly ? HostAccess::Read
         : mode == OpenMode::Append ? HostAccess::ReadAppend
                                    : HostAccess::ReadWrite;
}

HostCreate CreationOf(OpenMode mode) {
  return mode == OpenMode::CreateNew ? HostCreate::New
         : mode == OpenMode::Create  ? HostCreate::OpenOrCreate
                                     : HostCreate::Existing;
}

std::string HostSpelling(std::string_view dosName) {
  return PrintableAscii(dosName) ? std::string(dosName) : Cp437ToUtf8(dosName);
}

// What a real open refuses once it holds the descriptor: anything but an
// ordinary file, and what the caller's check refuses.
FileFault Refusal(const HostFacts& facts, const FileFacts& found, const FileCheck& check) {
  if (facts.Kind == HostKind::Link) return FileFault::Link;
  if (facts.Kind != HostKind::Regular) return FileFault::NotOrdinaryFile;
  return check ? check(found) : FileFault::None;
}

}  // namespace

Opened<DosFile> DosDirectory::OpenFile(std::string_view name, OpenMode mode, const FileCheck& check,
                                       NameMatch match) {
  StopIfRequested();
  if (FileFault fault = NameFault(name); fault != FileFault::None) {
    return Opened<DosFile>::Failed(DosError::kAccessDenied, fault);
  }
  // A name as listed that is only opened needs no look first: the open
  // itself says whether it is still there.
  const bool openOnly = match == NameMatch::AsListed && !Creates(mode) && !WhatIfRun();
  const std::optional<std::string> found =
      openOnly ? std::optional<std::string>(HostSpelling(name)) : HostName(name, match);
  if (WhatIfRun()) return OpenWithoutChanges(name, found.value_or(std::string()), mode, check);
  if (!found && !Creates(mode)) {
    return Opened<DosFile>::Failed(DosError::kFileNotFound, FileFault::NotFound);
  }
  int fd = -1;
  HostFacts facts;
  HostStatus opened = HostOpenEntry(fd_.Get(), found ? *found : HostSpelling(name), AccessOf(mode),
                                    CreationOf(mode), &fd, &facts);
  if (!opened.Ok()) return Opened<DosFile>::Failed(opened.Error, opened.Fault);
  HostDescriptor held(fd);
  AtTestSeam("file-opened");
  const FileFacts seen{facts.Identity, identity_, facts.Links};
  if (FileFault fault = Refusal(facts, seen, check); fault != FileFault::None) {
    if (!found && Creates(mode)) {
      // Made by this open and refused: taken away again, while the name
      // still holds what it made.
      const std::string made = HostSpelling(name);
      HostFacts now;
      if (HostStatEntry(fd_.Get(), made, &now).Ok() && now.Identity == facts.Identity) {
        HostErase(fd_.Get(), made);
      }
    }
    return Opened<DosFile>::Failed(DosError::kAccessDenied, fault);
  }
  // Emptied only now, after the checks: an open by name never truncates.
  if (mode == OpenMode::Create && facts.Size > 0) {
    if (HostStatus cut = HostTruncate(held.Get(), 0); !cut.Ok()) {
      return Opened<DosFile>::Failed(cut.Error, FileFault::Denied);
    }
  }
  return DosFile(held.Release(), name_ + std::string(name), mode == OpenMode::Append);
}

// What-if mode: the file on disk, if any, is opened read-only; the changes
// the run makes to it are kept in memory under the key the file gets. A
// file the run creates, or one it erased, exists only there. The checks a
// real open makes come first, so the run takes the same turns.
Opened<DosFile> DosDirectory::OpenWithoutChanges(std::string_view name, const std::string& hostName,
                                                 OpenMode mode, const FileCheck& check) {
  WhatIfFiles& files = TheWhatIfFiles();
  const std::string fullName = name_ + std::string(name);
  if (hostName.empty()) {
    const std::string newKey = NewFileKey(identity_, name);
    if (int refused = files.OpenNewFile(newKey, mode)) {
      return Opened<DosFile>::Failed(refused, FileFault::NotFound);
    }
    if (check) {
      if (FileFault fault = check(FileFacts{{}, identity_, 1}); fault != FileFault::None) {
        files.EraseCreatedFile(newKey);
        return Opened<DosFile>::Failed(DosError::kAccessDenied, fault);
      }
    }
    if (Creates(mode)) ChangesOf(newKey, -1).Truncate(0);
    return DosFile::Made(-1, fullName, newKey);
  }
  if (Writes(mode) && !HostMayWrite(fd_.Get(), hostName)) {
    return Opened<DosFile>::Failed(DosError::kAccessDenied, FileFault::Denied);
  }
  int fd = -1;
  HostFacts facts;
  HostStatus opened =
      HostOpenEntry(fd_.Get(), hostName, HostAccess::Read, HostCreate::Existing, &fd, &facts);
  if (!opened.Ok()) return Opened<DosFile>::Failed(opened.Error, opened.Fault);
  HostDescriptor held(fd);
  const FileFacts seen{facts.Identity, identity_, facts.Links};
  if (FileFault fault = Refusal(facts, seen, check); fault != FileFault::None) {
    return Opened<DosFile>::Failed(DosError::kAccessDenied, fault);
  }
  const std::string key = DiskFileKey(facts.Identity);
  if (int refused = files.OpenDiskFile(key, mode)) {
    return Opened<DosFile>::Failed(refused, FileFault::NotFound);
  }
  if (Creates(mode)) ChangesOf(key, held.Get()).Truncate(0);
  return DosFile::Made(held.Release(), fullName, key);
}

Opened<DosDirectory> DosDirectory::Enter(std::string_view name) const {
  if (FileFault fault = NameFault(name); fault != FileFault::None) {
    return Opened<DosDirectory>::Failed(DosError::kPathNotFound, fault);
  }
  std::optional<std::string> host = HostName(name);
  if (!host) return Opened<DosDirectory>::Failed(DosError::kPathNotFound, FileFault::NotFound);
  int fd = -1;
  HostStatus opened = HostOpenSubdirectory(fd_.Get(), *host, &fd);
  if (!opened.Ok()) return Opened<DosDirectory>::Failed(DosError::kPathNotFound, opened.Fault);
  HostFacts facts;
  HostStat(fd, &facts);
  return DosDirectory(fd, name_ + std::string(name) + "\\", facts.Identity, drive_);
}

int DosDirectory::Erase(std::string_view name, const FileIdentity* expected, FileFault* fault,
                        NameMatch match) {
  if (NameFault(name) != FileFault::None) return DosError::kAccessDenied;
  const std::optional<std::string> host = HostName(name, match);
  if (!host && WhatIfRun()) {
    // A file the run made in memory is forgotten again.
    return TheWhatIfFiles().EraseCreatedFile(NewFileKey(identity_, name));
  }
  if (!host) return DosError::kFileNotFound;
  HostFacts facts;
  if (HostStatus stat = HostStatEntry(fd_.Get(), *host, &facts); !stat.Ok()) return stat.Error;
  if (facts.Kind == HostKind::Missing) return DosError::kFileNotFound;
  // Only an ordinary file; a link is never erased in place of what it names.
  if (facts.Kind != HostKind::Regular) return DosError::kAccessDenied;
  if (expected && facts.Identity != *expected) return DosError::kAccessDenied;
  // DOS refuses to erase a read-only file; POSIX would only ask the directory.
  if (!HostMayWrite(fd_.Get(), *host)) {
    // Gone since the look (another node erased it): not found, as DOS says.
    HostFacts now;
    HostStatEntry(fd_.Get(), *host, &now);
    return now.Kind == HostKind::Missing ? DosError::kFileNotFound : DosError::kAccessDenied;
  }
  if (WhatIfRun()) return TheWhatIfFiles().EraseDiskFile(DiskFileKey(facts.Identity));
  HostStatus erased = HostErase(fd_.Get(), *host);
  if (fault) *fault = erased.Fault;
  return erased.Error;
}

int DosDirectory::Rename(std::string_view from, DosDirectory& to, std::string_view toName) {
  if (NameFault(from) != FileFault::None || NameFault(toName) != FileFault::None) {
    return DosError::kAccessDenied;
  }
  const std::optional<std::string> fromHost = HostName(from);
  if (!fromHost) return DosError::kFileNotFound;
  if (drive_ && to.drive_ && drive_ != to.drive_) return DosError::kNotSameDevice;
  HostFacts source;
  HostStatEntry(fd_.Get(), *fromHost, &source);
  if (source.Kind != HostKind::Regular && source.Kind != HostKind::Directory) {
    return DosError::kAccessDenied;  // a link is never moved in place of what it names
  }
  std::string target = HostSpelling(toName);
  if (std::optional<std::string> taken = to.HostName(toName)) {
    // DOS never renames over an existing name. The one exception is the
    // file itself under another case: the host gets the new spelling.
    HostFacts there;
    HostStatEntry(to.fd_.Get(), *taken, &there);
    if (there.Identity != source.Identity || to.identity_ != identity_) {
      return DosError::kAccessDenied;
    }
    if (target == *fromHost) return 0;
  }
  if (WhatIfRun()) return 0;  // what-if: the checks above are all
  return HostRename(fd_.Get(), *fromHost, to.fd_.Get(), target).Error;
}

int DosDirectory::MakeSubdirectory(std::string_view name) {
  if (NameFault(name) != FileFault::None) return DosError::kAccessDenied;
  if (HostName(name)) return DosError::kAccessDenied;
  if (WhatIfRun()) return 0;
  return HostMakeDirectory(fd_.Get(), HostSpelling(name)).Error;
}

int DosDirectory::RemoveSubdirectory(std::string_view name, const FileIdentity& expected) {
  const std::optional<std::string> host = HostName(name);
  if (!host) return DosError::kPathNotFound;
  HostFacts facts;
  HostStatEntry(fd_.Get(), *host, &facts);
  if (facts.Kind != HostKind::Directory || facts.Identity != expected) {
    return DosError::kAccessDenied;
  }
  if (WhatIfRun()) return 0;
  return HostRemoveDirectory(fd_.Get(), *host).Error;
}

std::optional<std::string> DosDirectory::Find(std::string_view name) const {
  std::optional<std::string> host = HostName(name);
  if (!host) return std::nullopt;
  return HostNameToDos(*host);
}

std::optional<FileIdentity> DosDirectory::EntryIdentity(std::string_view name) const {
  std::optional<std::string> host = HostName(name);
  HostFacts facts;
  if (!host || !HostStatEntry(fd_.Get(), *host, &facts).Ok()) return std::nullopt;
  if (facts.Kind != HostKind::Regular) return std::nullopt;
  return facts.Identity;
}

namespace {

// The attributes DOS would show for a raw entry, or nothing for what DOS has
// no word for (links, FIFOs, sockets, devices). `details` asks the system
// for what the listing does not tell (read-only, size).
std::optional<DirEntry> EntryOf(int dir, const HostListing& raw, const std::string& dosName,
                                bool details) {
  HostKind kind = raw.Kind;
  HostFacts facts;
  if (kind == HostKind::Missing || (details && kind == HostKind::Regular)) {
    if (!HostStatEntry(dir, raw.Name, &facts).Ok()) return std::nullopt;
    kind = facts.Kind;
  }
  DirEntry entry;
  if (kind == HostKind::Directory) {
    entry.Attr = FileAttr::kDirectory;
  } else if (kind == HostKind::Regular) {
    entry.Attr = FileAttr::kArchive;
    entry.Size = facts.Size;
    entry.Identity = facts.Identity;
  } else {
    return std::nullopt;
  }
  if (dosName.front() == '.' || raw.Hidden || facts.Hidden) entry.Attr |= FileAttr::kHidden;
  if (raw.System || facts.System) entry.Attr |= FileAttr::kSystem;
  if (details && !HostMayWrite(dir, raw.Name)) entry.Attr |= FileAttr::kReadOnly;
  entry.Name = dosName;
  return entry;
}

template <class Visit>
void EachMatch(int dir, std::string_view pattern, Visit visit) {
  std::vector<HostListing> raw;
  if (pattern.empty() || !HostList(dir, &raw).Ok()) return;
  for (const HostListing& entry : raw) {
    if (entry.Name == "." || entry.Name == "..") continue;
    auto name = HostNameToDos(entry.Name);
    if (!name || !MatchesDosPattern(pattern, *name)) continue;
    visit(entry, *name);
  }
}

}  // namespace

std::vector<DirEntry> DosDirectory::List(std::string_view pattern, uint8_t attributes) const {
  StopIfRequested();
  std::vector<DirEntry> found;
  // DOS returned hidden, system and directory entries only when every one
  // of those bits they carry was asked for.
  constexpr uint8_t kSpecial = FileAttr::kHidden | FileAttr::kSystem | FileAttr::kDirectory;
  EachMatch(fd_.Get(), pattern, [&](const HostListing& raw, const std::string& name) {
    auto entry = EntryOf(fd_.Get(), raw, name, true);
    if (!entry || (entry->Attr & kSpecial & ~attributes) != 0) return;
    found.push_back(std::move(*entry));
  });
  std::sort(found.begin(), found.end(),
            [](const DirEntry& a, const DirEntry& b) { return DosOrder(a.Name, b.Name); });
  return found;
}

std::vector<std::string> DosDirectory::ListNames(std::string_view pattern) const {
  StopIfRequested();
  std::vector<std::string> found;
  constexpr uint8_t kSpecial = FileAttr::kHidden | FileAttr::kSystem | FileAttr::kDirectory;
  EachMatch(fd_.Get(), pattern, [&](const HostListing& raw, const std::string& name) {
    // The listing tells a regular file from the rest itself; only an entry
    // of unknown type needs a look at what it is.
    if (name.front() == '.' || raw.Hidden || raw.System) return;
    if (raw.Kind != HostKind::Regular) {
      auto entry = EntryOf(fd_.Get(), raw, name, false);
      if (!entry || (entry->Attr & kSpecial) != 0) return;
    }
    found.push_back(name);
  });
  std::sort(found.begin(), found.end(), DosOrder);
  return found;
}
