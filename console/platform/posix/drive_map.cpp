// The drive table: which host directory stands for each DOS drive letter.
//
// A drive's root comes from TARNBEK_DRIVE_x when that is set. Otherwise the
// first rooted path on the drive decides it: the nearest ancestor of the
// current directory (the current directory included) that holds the path's
// first component becomes the root, and stays it until ResetDriveMap. The
// BBS's files name places such as "C:\RG\MSGS\", so an unmapped C: is found
// from the RG directory above the BBS main directory.
//
// The current drive is the one whose root holds the current directory. It
// is fixed the first time a rooted path without a letter needs it: the
// nearest mapped root that holds the current directory, else the nearest
// root inferred so far (every inferred root holds it), else a root inferred
// from that path, which then belongs to no letter.
#include <stdlib.h>

#include <array>
#include <climits>
#include <memory>

#include "console/platform/drive_map.h"

#include "console/platform/dos_files.h"
#include "console/platform/posix/paths.h"

namespace {

struct DriveTable {
  bool Loaded = false;
  std::array<std::string, 26> Roots;  // empty while unknown
  std::array<bool, 26> FromEnvironment{};
  std::optional<std::string> CurrentRoot;
  char CurrentLetter = 0;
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

std::optional<std::string> InferRoot(std::string_view firstComponent) {
  if (firstComponent.empty()) return std::nullopt;
  std::string dir = CurrentHostDirectory();
  while (true) {
    if (FindEntry(dir, firstComponent)) return dir;
    if (dir == "/" || dir.empty()) return std::nullopt;
    dir = HostParent(dir);
  }
}

// The letter index of the nearest known root that holds cwd, or -1.
int NearestHoldingRoot(const DriveTable& table, const std::string& cwd) {
  int best = -1;
  for (int i = 0; i < 26; ++i) {
    const std::string& root = table.Roots[i];
    if (root.empty() || !HostPathWithin(cwd, root)) continue;
    if (best < 0 || root.size() > table.Roots[best].size()) best = i;
  }
  return best;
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
      table.Roots[i] = Canonical(value);
      table.FromEnvironment[i] = true;
    }
  }
  // A mapped drive that holds the current directory is the current drive
  // from the start.
  if (int best = NearestHoldingRoot(table, CurrentHostDirectory()); best >= 0) {
    table.CurrentRoot = table.Roots[best];
    table.CurrentLetter = char('A' + best);
  }
}

std::optional<std::string> DriveRoot(char letter, std::string_view firstComponent) {
  DriveTable& table = Table();
  std::string& root = table.Roots[letter - 'A'];
  if (root.empty()) {
    auto inferred = InferRoot(firstComponent);
    if (!inferred) return std::nullopt;
    root = *inferred;
  }
  return root;
}

std::optional<std::string> CurrentDriveRoot(std::string_view firstComponent, char* letter) {
  DriveTable& table = Table();
  if (!table.CurrentRoot) {
    if (int best = NearestHoldingRoot(table, CurrentHostDirectory()); best >= 0) {
      table.CurrentRoot = table.Roots[best];
      table.CurrentLetter = char('A' + best);
    } else {
      table.CurrentRoot = InferRoot(firstComponent);
      if (!table.CurrentRoot) return std::nullopt;
    }
  }
  *letter = table.CurrentLetter;
  return table.CurrentRoot;
}

std::string KnownCurrentDriveRoot(char* letter) {
  DriveTable& table = Table();
  *letter = table.CurrentLetter;
  if (table.CurrentRoot) return *table.CurrentRoot;
  std::string cwd = CurrentHostDirectory();
  if (int best = NearestHoldingRoot(table, cwd); best >= 0) {
    *letter = char('A' + best);
    return table.Roots[best];
  }
  return "/";
}

bool DriveHoldsCurrentDirectory(char letter) {
  DriveTable& table = Table();
  if (table.CurrentLetter == letter) return true;
  const std::string& root = table.Roots[letter - 'A'];
  return !root.empty() && HostPathWithin(CurrentHostDirectory(), root);
}

std::string DriveMappingText(char letter) {
  DriveTable& table = Table();
  std::string drive = std::string(1, letter) + ":";
  std::string variable = "TARNBEK_DRIVE_" + std::string(1, letter);
  const std::string& root = table.Roots[letter - 'A'];
  if (root.empty()) return drive + " is not mapped (" + variable + " is not set)";
  if (table.FromEnvironment[letter - 'A']) return drive + " = " + root + " (" + variable + ")";
  return drive + " = " + root + " (inferred, " + variable + " is not set)";
}
