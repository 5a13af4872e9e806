// DOS paths, the same on every host: a path is split at "\" and "/", "."
// and ".." are applied in the text (never above the drive's root), and the
// directory is then walked from its start one component at a time, each
// component matched without regard to case in the directory reached so far
// and opened as a directory that is not a link (DirectoryWalk). The start is
// the drive's root, or the current directory for a name relative to it:
// both are the sysop's own (TARNBEK_DRIVE_x, the directory the program was
// started in), so only what the BBS's files and the sysop's typing name
// below them is walked.
#include <algorithm>
#include <vector>

#include "console/platform/cp437.h"
#include "console/platform/dos_directory.h"
#include "console/platform/dos_names.h"
#include "console/platform/drive_map.h"
#include "console/platform/host_files.h"
#include "console/platform/stop_request.h"
#include "console/platform/test_seam.h"

namespace {

bool IsSeparator(char ch) {
  return ch == '\\' || ch == '/';
}
bool IsDriveLetter(char ch) {
  return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
}

std::vector<std::string> SplitComponents(std::string_view path, char separator = 0) {
  std::vector<std::string> parts;
  size_t at = 0;
  while (at < path.size()) {
    size_t end = at;
    while (end < path.size() && !(separator ? path[end] == separator : IsSeparator(path[end]))) {
      ++end;
    }
    if (end > at) parts.emplace_back(path.substr(at, end - at));
    at = end + 1;
  }
  return parts;
}

// Applies "." and ".." to parts, which never climb above the start.
void ApplyDots(std::vector<std::string>& stack, const std::vector<std::string>& parts) {
  for (const std::string& part : parts) {
    if (part == ".") continue;
    if (part == "..") {
      if (!stack.empty()) stack.pop_back();
      continue;
    }
    stack.push_back(part);
  }
}

// The host's own components of path below root, or nothing when path does
// not lie there.
std::optional<std::vector<std::string>> Below(const std::string& path, const std::string& root) {
  const char sep = HostSeparator();
  std::vector<std::string> rootParts = SplitComponents(root, sep);
  std::vector<std::string> pathParts = SplitComponents(path, sep);
  if (pathParts.size() < rootParts.size()) return std::nullopt;
  for (size_t i = 0; i < rootParts.size(); ++i) {
    const bool same = sep == '/' ? pathParts[i] == rootParts[i]
                                 : SameDosName(pathParts[i], rootParts[i]);  // Windows: no case
    if (!same) return std::nullopt;
  }
  return std::vector<std::string>(pathParts.begin() + long(rootParts.size()), pathParts.end());
}

}  // namespace

// Where a walk starts and what it walks: host names first (the current
// directory's own, below the drive's root, taken exactly), then the DOS
// components, matched without case.
struct WalkStart {
  std::string StartHost;
  std::vector<std::string> HostParts;
  std::vector<std::string> DosParts;
  char Drive = 0;
  FileFault Fault = FileFault::None;  // NotMapped: no root for the path's drive
};

namespace {

WalkStart StartOf(std::string_view dosPath) {
  WalkStart start;
  char letter = 0;
  if (dosPath.size() >= 2 && dosPath[1] == ':' && IsDriveLetter(dosPath[0])) {
    letter = char(FoldCp437(uint8_t(dosPath[0])));
    dosPath.remove_prefix(2);
  }
  const bool rooted = !dosPath.empty() && IsSeparator(dosPath.front());
  const std::vector<std::string> parts = SplitComponents(dosPath);
  char current = 0;
  std::optional<std::string> currentRoot = CurrentDriveRoot(&current);
  // DOS kept a current directory per drive; we keep one, so "D:NAME" on a
  // drive other than the current one starts at that drive's root.
  if (rooted || (letter && letter != current)) {
    std::optional<std::string> root = letter ? DriveRoot(letter) : currentRoot;
    start.Drive = letter ? letter : current;
    if (!root) {
      start.Fault = FileFault::NotMapped;
      return start;
    }
    start.StartHost = *root;
    ApplyDots(start.DosParts, parts);
    return start;
  }
  // Relative: the current directory's own components come first, so that
  // ".." can leave it, but only as far as the current drive's root. Outside
  // every known drive the current directory is the floor.
  start.Drive = current;
  const std::string cwd = CurrentHostDirectory();
  std::optional<std::vector<std::string>> below;
  if (currentRoot) below = Below(cwd, *currentRoot);
  if (!below) {
    start.StartHost = cwd;
    ApplyDots(start.DosParts, parts);
    return start;
  }
  std::vector<std::string> stack = *below;
  const size_t own = stack.size();
  ApplyDots(stack, parts);
  size_t kept = 0;
  while (kept < own && kept < stack.size() && stack[kept] == (*below)[kept]) ++kept;
  if (kept == own) {
    // Still at or below the current directory: it is the start.
    start.StartHost = cwd;
    start.DosParts.assign(stack.begin() + long(own), stack.end());
    return start;
  }
  start.StartHost = currentRoot.value_or(cwd);
  start.HostParts.assign(stack.begin(), stack.begin() + long(kept));
  start.DosParts.assign(stack.begin() + long(kept), stack.end());
  return start;
}

// The directory part of a DOS path, with its separator ("C:\RG\", "C:",
// ""), and the last component.
std::pair<std::string_view, std::string_view> SplitLast(std::string_view dosPath) {
  size_t cut = dosPath.find_last_of("\\/");
  if (cut == std::string_view::npos && dosPath.size() >= 2 && dosPath[1] == ':' &&
      IsDriveLetter(dosPath[0])) {
    cut = 1;
  }
  if (cut == std::string_view::npos) return {"", dosPath};
  return {dosPath.substr(0, cut + 1), dosPath.substr(cut + 1)};
}

}  // namespace

// The walk itself, friend of DosDirectory.
struct DirectoryWalk {
  static Opened<DosDirectory> Walk(std::string_view dosPath) {
    StopIfRequested();
    WalkStart start = StartOf(dosPath);
    if (start.Fault != FileFault::None) {
      return Opened<DosDirectory>::Failed(DosError::kPathNotFound, start.Fault);
    }
    int fd = -1;
    if (HostStatus opened = HostOpenDirectoryPath(start.StartHost, &fd); !opened.Ok()) {
      return Opened<DosDirectory>::Failed(DosError::kPathNotFound, opened.Fault);
    }
    HostDescriptor held(fd);
    for (const std::string& part : start.HostParts) {
      if (HostStatus step = Step(held, part); !step.Ok()) {
        return Opened<DosDirectory>::Failed(step.Error, step.Fault);
      }
    }
    for (const std::string& part : start.DosParts) {
      if (FileFault fault = NameFault(part); fault != FileFault::None) {
        return Opened<DosDirectory>::Failed(DosError::kPathNotFound, fault);
      }
      std::optional<std::string> host = FindHostName(held.Get(), part);
      if (!host) return Opened<DosDirectory>::Failed(DosError::kPathNotFound, FileFault::NotFound);
      if (HostStatus step = Step(held, *host); !step.Ok()) {
        return Opened<DosDirectory>::Failed(step.Error, step.Fault);
      }
    }
    HostFacts facts;
    HostStat(held.Get(), &facts);
    std::string name(dosPath);
    if (!name.empty() && !IsSeparator(name.back()) && name.back() != ':') name += '\\';
    AtTestSeam("directory-walked");
    return DosDirectory(held.Release(), std::move(name), facts.Identity, start.Drive);
  }

  // The exact host name of the entry of dir that dosName (CP437) names: the
  // exact spelling when it exists, else the first entry equal without case.
  static std::optional<std::string> FindHostName(int dir, std::string_view dosName) {
    const std::string exact = PrintableAscii(dosName) ? std::string(dosName) : Cp437ToUtf8(dosName);
    if (std::optional<std::string> spelt = HostEntryName(dir, exact)) return spelt;
    std::vector<HostListing> entries;
    if (!HostList(dir, &entries).Ok()) return std::nullopt;
    // Two host names may differ only in case; the byte-wise first is taken, so
    // the choice does not depend on the order the directory happens to list.
    std::optional<std::string> found;
    for (const HostListing& entry : entries) {
      auto dos = HostNameToDos(entry.Name);
      if (!dos || !SameDosName(*dos, dosName)) continue;
      if (!found || entry.Name < *found) found = entry.Name;
    }
    return found;
  }

 private:
  // One component down: a directory that is not a link, or the walk fails.
  static HostStatus Step(HostDescriptor& held, const std::string& hostName) {
    int next = -1;
    HostStatus step = HostOpenSubdirectory(held.Get(), hostName, &next);
    if (!step.Ok()) {
      if (step.Error == DosError::kFileNotFound) step.Error = DosError::kPathNotFound;
      return step;
    }
    held = HostDescriptor(next);
    return step;
  }
};

Opened<DosDirectory> DosDirectory::Open(std::string_view dosPath) {
  return DirectoryWalk::Walk(dosPath);
}

Opened<DosDirectory> DosDirectory::OpenParent(std::string_view dosPath, std::string* name) {
  auto [dir, last] = SplitLast(dosPath);
  *name = std::string(last);
  if (last == "." || last == "..") {
    // The path names a directory: its parent is reached through it.
    *name = std::string();
    return DirectoryWalk::Walk(dosPath);
  }
  return DirectoryWalk::Walk(dir);
}

std::optional<std::string> DosDirectory::HostName(std::string_view name, NameMatch match) const {
  if (match == NameMatch::AsListed) {
    return HostEntryName(fd_.Get(), PrintableAscii(name) ? std::string(name) : Cp437ToUtf8(name));
  }
  return DirectoryWalk::FindHostName(fd_.Get(), name);
}

std::string CurrentHostPathOf(std::string_view name) {
  return HostJoin(CurrentHostDirectory(), std::string(name));
}

std::optional<TriedHostPath> TryHostPath(std::string_view dosPath) {
  WalkStart start = StartOf(dosPath);
  if (start.Fault == FileFault::NotMapped) return std::nullopt;
  TriedHostPath tried;
  tried.Host = start.StartHost;
  tried.Drive = start.Drive;
  int fd = -1;
  if (!HostOpenDirectoryPath(start.StartHost, &fd).Ok()) tried.Missing = start.StartHost;
  HostDescriptor held(fd);
  std::vector<std::pair<std::string, bool>> parts;  // name, exact host name
  parts.reserve(start.HostParts.size() + start.DosParts.size());
  for (const std::string& part : start.HostParts) parts.emplace_back(part, true);
  for (const std::string& part : start.DosParts) parts.emplace_back(part, false);
  tried.Exists = tried.Missing.empty();
  for (size_t i = 0; i < parts.size(); ++i) {
    const bool last = i + 1 == parts.size();
    // The host's spelling of the component; empty when it is not there, or
    // lies below a directory that is not.
    std::string name;
    if (tried.Missing.empty()) {
      name = parts[i].second
                 ? parts[i].first
                 : DirectoryWalk::FindHostName(held.Get(), parts[i].first).value_or(std::string());
    }
    tried.Host = HostJoin(tried.Host, name.empty() ? Cp437ToUtf8(parts[i].first) : name);
    tried.Exists = !name.empty();
    if (last || !tried.Missing.empty()) continue;
    if (name.empty()) {
      tried.Missing = tried.Host;
      continue;
    }
    int next = -1;
    if (HostStatus step = HostOpenSubdirectory(held.Get(), name, &next); !step.Ok()) {
      tried.Missing = tried.Host;
      tried.MissingIsLink = step.Fault == FileFault::Link;
      continue;
    }
    held = HostDescriptor(next);
  }
  if (!tried.Missing.empty()) tried.Exists = false;
  return tried;
}

std::string DescribeHostPath(std::string_view dosPath) {
  std::optional<TriedHostPath> tried = TryHostPath(dosPath);
  if (!tried) {
    const char drive = StartOf(dosPath).Drive;
    if (!drive) {
      return "the current drive is not known: no mapped drive holds " + CurrentHostDirectory();
    }
    return DriveMappingText(drive);
  }
  std::string text = "tried " + tried->Host;
  if (tried->MissingIsLink) {
    text += " (" + tried->Missing + " is a symbolic link, not followed)";
  } else if (!tried->Missing.empty()) {
    text += " (no directory " + tried->Missing + ")";
  } else if (tried->Exists) {
    text += " (it exists but cannot be opened)";
  }
  if (tried->Drive) text += "; " + DriveMappingText(tried->Drive);
  return text;
}

Opened<DosFile> DosFile::Open(std::string_view dosPath, OpenMode mode, const FileCheck& check) {
  std::string name;
  auto dir = DosDirectory::OpenParent(dosPath, &name);
  if (!dir) return Opened<DosFile>::FailedAs(dir);
  return dir->OpenFile(name, mode, check);
}

int EraseFile(std::string_view dosPath) {
  std::string name;
  auto dir = DosDirectory::OpenParent(dosPath, &name);
  if (!dir) return dir.Error();
  return dir->Erase(name);
}

int RenameFile(std::string_view fromDosPath, std::string_view toDosPath) {
  std::string from, to;
  auto fromDir = DosDirectory::OpenParent(fromDosPath, &from);
  if (!fromDir) return fromDir.Error();
  auto toDir = DosDirectory::OpenParent(toDosPath, &to);
  if (!toDir) return toDir.Error();
  return fromDir->Rename(from, *toDir, to);
}

namespace {

std::string_view WithoutTrailingSeparators(std::string_view path) {
  while (path.size() > 1 && IsSeparator(path.back()) && path[path.size() - 2] != ':') {
    path.remove_suffix(1);
  }
  return path;
}

}  // namespace

int MakeDirectory(std::string_view dosPath) {
  dosPath = WithoutTrailingSeparators(dosPath);
  std::string name;
  auto dir = DosDirectory::OpenParent(dosPath, &name);
  if (!dir) return dir.Error();
  return dir->MakeSubdirectory(name);
}

int RemoveDirectory(std::string_view dosPath) {
  dosPath = WithoutTrailingSeparators(dosPath);
  std::string name;
  auto parent = DosDirectory::OpenParent(dosPath, &name);
  if (!parent) return DosError::kPathNotFound;
  auto dir = parent->Enter(name);
  if (!dir) return DosError::kPathNotFound;
  return parent->RemoveSubdirectory(name, dir->Identity());
}

std::vector<DirEntry> FindFiles(std::string_view dosPattern, uint8_t attributes) {
  auto [dirPart, pattern] = SplitLast(dosPattern);
  if (pattern.empty()) return {};
  auto dir = DosDirectory::Open(dirPart);
  if (!dir) return {};
  return dir->List(pattern, attributes);
}
