// The drive table on POSIX: which host directory stands for each DOS drive.
//
// A drive's root comes from TARNBEK_DRIVE_x when that is set. Otherwise one
// drive only may be found, the BBS main directory's (SetMainDrive): the
// nearest ancestor of the current directory (the current directory
// included) that holds DataPath's first directory becomes its root, and
// stays it until ResetDriveMap. The BBS's files name places such as
// "C:\RG\DATA\", so an unmapped C: is found from the RG directory above the
// BBS main directory. Every other letter without a variable is not mapped:
// guessing it would let a damaged or hostile area path reach any directory
// of the host.
//
// The current drive is the one whose root holds the current directory: the
// nearest mapped one, else the main drive (letter 0 when DataPath named
// none).
#include <dirent.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <array>
#include <memory>

#include "console/platform/drive_map.h"

#include "console/platform/dos_files.h"
#include "console/platform/dos_names.h"
#include "console/platform/host_files.h"

namespace {

struct DriveTable {
  bool Loaded = false;
  std::array<std::string, 26> Roots;  // empty while not mapped
  std::array<bool, 26> FromEnvironment{};
  std::optional<std::string> MainRoot;  // the main drive's root, when it has no letter
};

DriveTable& Table() {
  static DriveTable table;
  if (!table.Loaded) {
    table.Loaded = true;
    ResetDriveMap();
  }
  return table;
}

std::string Canonical(const char* dir) {
  std::unique_ptr<char, decltype(&free)> real(realpath(dir, nullptr), &free);
  if (real) return real.get();
  std::string text = dir;  // kept as given: it will simply not be found
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

std::string Parent(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos || slash == 0) return "/";
  return path.substr(0, slash);
}

bool Within(const std::string& path, const std::string& root) {
  if (root == "/") return !path.empty() && path.front() == '/';
  return path.compare(0, root.size(), root) == 0 &&
         (path.size() == root.size() || path[root.size()] == '/');
}

// A directory of that DOS name (any case) in the host directory.
bool Holds(const std::string& dir, std::string_view dosName) {
  struct DirCloser {
    void operator()(DIR* d) const { closedir(d); }
  };
  std::unique_ptr<DIR, DirCloser> listing(opendir(dir.c_str()));
  if (!listing) return false;
  while (const dirent* entry = readdir(listing.get())) {
    auto name = HostNameToDos(entry->d_name);
    if (name && SameDosName(*name, dosName)) return true;
  }
  return false;
}

std::optional<std::string> InferRoot(std::string_view firstComponent) {
  if (firstComponent.empty()) return std::nullopt;
  std::string dir = CurrentHostDirectory();
  while (true) {
    if (Holds(dir, firstComponent)) return dir;
    if (dir == "/" || dir.empty()) return std::nullopt;
    dir = Parent(dir);
  }
}

}  // namespace

void ResetDriveMap() {
  DriveTable& table = Table();
  table = DriveTable{};
  table.Loaded = true;
  for (int i = 0; i < 26; ++i) {
    std::string name = "TARNBEK_DRIVE_";
    name += char('A' + i);
    const char* value = getenv(name.c_str());
    if (value && *value) {
      table.Roots[size_t(i)] = Canonical(value);
      table.FromEnvironment[size_t(i)] = true;
    }
  }
}

void SetMainDrive(char letter, std::string_view firstComponent) {
  DriveTable& table = Table();
  if (letter >= 'A' && letter <= 'Z') {
    std::string& root = table.Roots[size_t(letter - 'A')];
    if (root.empty()) root = InferRoot(firstComponent).value_or(std::string());
    return;
  }
  char current = 0;
  if (!CurrentDriveRoot(&current)) table.MainRoot = InferRoot(firstComponent);
}

std::optional<std::string> DriveRoot(char letter) {
  if (letter < 'A' || letter > 'Z') return std::nullopt;
  const std::string& root = Table().Roots[size_t(letter - 'A')];
  if (root.empty()) return std::nullopt;
  return root;
}

std::optional<std::string> CurrentDriveRoot(char* letter) {
  DriveTable& table = Table();
  const std::string cwd = CurrentHostDirectory();
  int best = -1;
  for (int i = 0; i < 26; ++i) {
    const std::string& root = table.Roots[size_t(i)];
    if (root.empty() || !Within(cwd, root)) continue;
    if (best < 0 || root.size() > table.Roots[size_t(best)].size()) best = i;
  }
  if (best >= 0) {
    *letter = char('A' + best);
    return table.Roots[size_t(best)];
  }
  *letter = 0;
  if (table.MainRoot && Within(cwd, *table.MainRoot)) return table.MainRoot;
  return std::nullopt;
}

std::string DriveMappingText(char letter) {
  DriveTable& table = Table();
  std::string drive = std::string(1, letter) + ":";
  std::string variable = "TARNBEK_DRIVE_" + std::string(1, letter);
  const std::string& root = table.Roots[size_t(letter - 'A')];
  if (root.empty()) {
    return drive + " is not mapped: set " + variable + " to the host directory that stands for " +
           drive;
  }
  if (table.FromEnvironment[size_t(letter - 'A')]) {
    return drive + " = " + root + " (" + variable + ")";
  }
  return drive + " = " + root + " (inferred, " + variable + " is not set)";
}
