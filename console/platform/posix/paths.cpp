// DOS paths to host paths. A DOS path is split at "\" and "/", "." and ".."
// are resolved in the text (never above the drive's root), and then each
// component is looked up in its directory without regard to case. The
// directory is read again every time: the BBS's other nodes make and remove
// files while we run, so no lookup may be remembered.
#include <dirent.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <vector>

#include "console/platform/cp437.h"
#include "console/platform/dos_files.h"
#include "console/platform/drive_map.h"
#include "console/platform/posix/paths.h"

namespace {

struct DirCloser {
  void operator()(DIR* dir) const { closedir(dir); }
};

bool IsSeparator(char ch) {
  return ch == '\\' || ch == '/';
}
bool IsDriveLetter(char ch) {
  return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
}

std::vector<std::string> SplitComponents(std::string_view path, bool byHostRules = false) {
  std::vector<std::string> parts;
  size_t at = 0;
  while (at < path.size()) {
    size_t end = at;
    while (end < path.size() && !(byHostRules ? path[end] == '/' : IsSeparator(path[end]))) ++end;
    if (end > at) parts.emplace_back(path.substr(at, end - at));
    at = end + 1;
  }
  return parts;
}

bool IsHostDirectory(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Applies "." and ".." to parts after the first `floor`, which they never
// climb above; `exact` counts the leading parts that are host names already.
void ApplyDots(std::vector<std::string>& stack, size_t floor, size_t& exact,
               const std::vector<std::string>& parts) {
  for (const std::string& part : parts) {
    if (part == ".") continue;
    if (part == "..") {
      if (stack.size() > floor) stack.pop_back();
      if (exact > stack.size()) exact = stack.size();
      continue;
    }
    stack.push_back(part);
  }
}

struct Start {
  std::string Base;                  // an existing host directory
  std::vector<std::string> ToMatch;  // DOS components below it
  char Drive = 0;
  std::string Root;  // the drive's root: Base or one of its ancestors
};

// A rooted path, or a drive-relative one on a drive that does not hold the
// current directory: components from the drive's root.
std::optional<Start> FromRoot(char letter, const std::vector<std::string>& parts) {
  Start start;
  size_t exact = 0;
  ApplyDots(start.ToMatch, 0, exact, parts);
  std::string_view first;
  if (!start.ToMatch.empty()) first = start.ToMatch.front();
  std::optional<std::string> root;
  if (letter) {
    root = DriveRoot(letter, first);
    start.Drive = letter;
  } else {
    root = CurrentDriveRoot(first, &start.Drive);
  }
  if (!root) return std::nullopt;
  start.Base = *root;
  start.Root = *root;
  return start;
}

// A relative path: the current directory's own components come first, so
// that ".." can leave it, but only as far as the current drive's root.
Start FromCurrentDirectory(const std::vector<std::string>& parts) {
  Start start;
  std::string cwd = CurrentHostDirectory();
  std::string floorRoot = KnownCurrentDriveRoot(&start.Drive);
  std::vector<std::string> stack = SplitComponents(cwd, true);
  bool onDrive = HostPathWithin(cwd, floorRoot);
  size_t floor = onDrive ? SplitComponents(floorRoot, true).size() : 0;
  start.Root = onDrive ? floorRoot : "/";
  size_t exact = stack.size();
  ApplyDots(stack, floor, exact, parts);
  start.Base.assign(1, '/');  // not = "/": GCC 12 warns falsely at -O2
  for (size_t i = 0; i < exact; ++i) start.Base = JoinHost(start.Base, stack[i]);
  start.ToMatch.assign(stack.begin() + long(exact), stack.end());
  return start;
}

std::optional<Start> StartOf(std::string_view dosPath) {
  char letter = 0;
  if (dosPath.size() >= 2 && dosPath[1] == ':' && IsDriveLetter(dosPath[0])) {
    letter = char(FoldCp437(uint8_t(dosPath[0])));
    dosPath.remove_prefix(2);
  }
  bool rooted = !dosPath.empty() && IsSeparator(dosPath.front());
  std::vector<std::string> parts = SplitComponents(dosPath);
  // DOS kept a current directory per drive; we keep one, so "D:NAME" on a
  // drive other than the current one starts at that drive's root.
  if (rooted || (letter && !DriveHoldsCurrentDirectory(letter))) return FromRoot(letter, parts);
  Start start = FromCurrentDirectory(parts);
  if (letter) start.Drive = letter;
  return start;
}

}  // namespace

std::string CurrentHostDirectory() {
  std::vector<char> buffer(4096);
  while (!getcwd(buffer.data(), buffer.size())) {
    if (errno != ERANGE) return "/";  // the directory was removed under us
    buffer.resize(buffer.size() * 2);
  }
  return buffer.data();
}

std::string CurrentHostPathOf(std::string_view name) {
  return JoinHost(CurrentHostDirectory(), name);
}

std::string JoinHost(const std::string& dir, std::string_view name) {
  std::string path = dir;
  if (path.empty() || path.back() != '/') path += '/';
  path += name;
  return path;
}

std::string HostParent(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool HostPathWithin(const std::string& path, const std::string& root) {
  if (root == "/") return !path.empty() && path.front() == '/';
  return path.compare(0, root.size(), root) == 0 &&
         (path.size() == root.size() || path[root.size()] == '/');
}

std::optional<std::string> FindEntry(const std::string& hostDir, std::string_view dosName) {
  std::string exact = Cp437ToUtf8(dosName);
  struct stat st;
  if (lstat(JoinHost(hostDir, exact).c_str(), &st) == 0) return exact;
  std::unique_ptr<DIR, DirCloser> dir(opendir(hostDir.c_str()));
  if (!dir) return std::nullopt;
  // Two host names may differ only in case; the byte-wise first is taken, so
  // the choice does not depend on the order the directory happens to list.
  std::optional<std::string> found;
  while (const dirent* entry = readdir(dir.get())) {
    std::string_view name = entry->d_name;
    auto dos = HostNameToDos(name);
    if (!dos || !SameDosName(*dos, dosName)) continue;
    if (!found || name < *found) found = std::string(name);
  }
  return found;
}

std::optional<ResolvedPath> ResolveDosPath(std::string_view dosPath) {
  auto start = StartOf(dosPath);
  if (!start) return std::nullopt;
  ResolvedPath result;
  result.Drive = start->Drive;
  result.Root = start->Root;
  std::string dir = start->Base;
  for (size_t i = 0; i < start->ToMatch.size(); ++i) {
    const std::string& part = start->ToMatch[i];
    bool last = i + 1 == start->ToMatch.size();
    auto name = FindEntry(dir, part);
    if (last) result.GivenName = Cp437ToUtf8(part);
    if (!name) {
      if (!last) return std::nullopt;
      result.Host = JoinHost(dir, result.GivenName);
      return result;
    }
    dir = JoinHost(dir, *name);
    if (!last && !IsHostDirectory(dir)) return std::nullopt;
  }
  struct stat st;
  result.Exists = lstat(dir.c_str(), &st) == 0;
  result.Host = dir;
  return result;
}

std::string DescribeHostPath(std::string_view dosPath) {
  char letter = 0;
  if (dosPath.size() >= 2 && dosPath[1] == ':' && IsDriveLetter(dosPath[0])) {
    letter = char(FoldCp437(uint8_t(dosPath[0])));
  }
  auto start = StartOf(dosPath);
  if (!start) {
    // The drive's root is unknown: nothing was tried on the host.
    std::vector<std::string> parts = SplitComponents(dosPath.substr(letter ? 2 : 0));
    std::string first = parts.empty() ? std::string() : Cp437ToUtf8(parts.front());
    std::string where = "no directory at or above " + CurrentHostDirectory() + " holds " + first;
    if (!letter) return "the current drive is not known: " + where;
    return DriveMappingText(letter) + " and " + where;
  }
  // The path as far as it exists, then the rest as given.
  std::string dir = start->Base, missing;
  if (!IsHostDirectory(dir)) missing = dir;  // a drive mapped to nowhere
  bool exists = true;
  for (size_t i = 0; i < start->ToMatch.size(); ++i) {
    const std::string& part = start->ToMatch[i];
    const bool last = i + 1 == start->ToMatch.size();
    auto name = missing.empty() ? FindEntry(dir, part) : std::nullopt;
    dir = JoinHost(dir, name ? *name : Cp437ToUtf8(part));
    exists = name.has_value();
    if (!last && missing.empty() && (!name || !IsHostDirectory(dir))) missing = dir;
  }
  std::string text = "tried " + dir;
  if (!missing.empty()) {
    text += " (no directory " + missing + ")";
  } else if (exists) {
    text += " (it exists but cannot be opened)";
  }
  if (start->Drive) text += "; " + DriveMappingText(start->Drive);
  return text;
}

std::optional<std::string> HostPath(std::string_view dosPath) {
  auto path = ResolveDosPath(dosPath);
  if (!path) return std::nullopt;
  return path->Host;
}

std::optional<std::string> ExistingHostPath(std::string_view dosPath) {
  auto path = ResolveDosPath(dosPath);
  if (!path || !path->Exists) return std::nullopt;
  return path->Host;
}

bool IsDirectory(std::string_view dosPath) {
  auto path = ExistingHostPath(dosPath);
  return path && IsHostDirectory(*path);
}

bool IsSymbolicLink(std::string_view dosPath) {
  auto path = ExistingHostPath(dosPath);
  struct stat st;
  return path && lstat(path->c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

std::optional<std::string> RealHostPath(std::string_view dosPath) {
  auto path = ExistingHostPath(dosPath);
  if (!path) return std::nullopt;
  std::unique_ptr<char, decltype(&free)> real(realpath(path->c_str(), nullptr), &free);
  if (!real) return std::nullopt;
  return std::string(real.get());
}

namespace {

std::optional<std::string> Canonical(const std::string& hostPath) {
  std::unique_ptr<char, decltype(&free)> real(realpath(hostPath.c_str(), nullptr), &free);
  if (!real) return std::nullopt;
  return std::string(real.get());
}

// The path as the DOS components reached it, from the drive's root down,
// holds no symbolic link: each component is looked at without following it.
bool NoLinkBelow(const std::string& root, const std::string& host) {
  if (!HostPathWithin(host, root)) return false;
  std::string at = root;
  for (const std::string& part :
       SplitComponents(std::string_view(host).substr(root.size()), true)) {
    at = JoinHost(at, part);
    struct stat st;
    if (lstat(at.c_str(), &st) != 0 || S_ISLNK(st.st_mode)) return false;
  }
  return true;
}

std::string NameAsDos(std::string_view hostName) {
  auto dos = HostNameToDos(hostName);
  return dos ? *dos : std::string(hostName);
}

std::string LastComponent(const std::string& hostPath) {
  size_t slash = hostPath.find_last_of('/');
  return slash == std::string::npos ? hostPath : hostPath.substr(slash + 1);
}

}  // namespace

std::optional<DirectoryPlace> PlaceOfDirectory(std::string_view dosPath) {
  auto path = ResolveDosPath(dosPath);
  if (!path || !path->Exists || !IsHostDirectory(path->Host)) return std::nullopt;
  auto real = Canonical(path->Host);
  auto root = Canonical(path->Root);
  if (!real || !root) return std::nullopt;
  DirectoryPlace place;
  place.Real = *real;
  place.InsideDrive = HostPathWithin(*real, *root);
  // The drive's root is canonical already, so a path free of links from
  // there down is its own canonical form.
  place.LinkFree = *real == path->Host && NoLinkBelow(path->Root, path->Host);
  return place;
}

std::optional<FilePlace> PlaceOfFile(std::string_view dosPath) {
  auto path = ResolveDosPath(dosPath);
  if (!path) return std::nullopt;
  FilePlace place;
  struct stat st;
  place.Exists = lstat(path->Host.c_str(), &st) == 0;
  place.RegularFile = place.Exists && stat(path->Host.c_str(), &st) == 0 && S_ISREG(st.st_mode);
  if (auto real = place.Exists ? Canonical(path->Host) : std::nullopt) {
    place.Directory = HostParent(*real);
    place.Name = NameAsDos(LastComponent(*real));
    return place;
  }
  // Missing, or a link that leads nowhere: the name in its own directory.
  auto dir = Canonical(HostParent(path->Host));
  if (!dir) return std::nullopt;
  place.Directory = *dir;
  place.Name = NameAsDos(LastComponent(path->Host));
  return place;
}
