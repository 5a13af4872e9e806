// DOS path resolution: whatever the text (drives, "\" and "/", "." and "..",
// names in any case, bytes of any value), a path resolves to a host path
// inside its drive's root, and a directory reached without a link on the
// way lies inside its drive. Drive C: holds links that lead out of it: to a
// directory beside it and to its own parent.
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "console/platform/dos_files.h"
#include "console/platform/drive_map.h"
#include "support/fuzz_support.h"

namespace fs = std::filesystem;

namespace {

struct Drives {
  std::string C, D, Other;  // canonical host roots
};

// The tree, made once: C: with the BBS in it, D: with a little, every other
// letter an empty directory; the current directory is C:\BBS.
const Drives& UseDrives() {
  static const Drives drives = [] {
    const fs::path scratch = UseFuzzDirectory();
    Drives d{(scratch / "drive").string(), (scratch / "ddrive").string(),
             (scratch / "empty").string()};
    for (const char* dir : {"drive/BBS/MSGS", "drive/BBS/Echo/Sub", "drive/Data", "ddrive/Files",
                            "outside/Inner", "empty"}) {
      fs::create_directories(scratch / dir);
    }
    WriteFuzzFile("drive/BBS/MSGS/GENERAL.HDR", "h");
    fs::create_directory_symlink(scratch / "outside", scratch / "drive/BBS/OUT");
    fs::create_directory_symlink(scratch, scratch / "drive/BBS/UP");
    fs::create_directory_symlink(scratch / "drive/Data", scratch / "drive/BBS/Near");
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
      std::string name = std::string("TARNBEK_DRIVE_") + letter;
      const std::string& root = letter == 'C' ? d.C : letter == 'D' ? d.D : d.Other;
      setenv(name.c_str(), root.c_str(), 1);
    }
    fs::current_path(scratch / "drive/BBS");
    ResetDriveMap();
    return d;
  }();
  return drives;
}

bool Within(const std::string& path, const std::string& root) {
  return path == root || path.compare(0, root.size() + 1, root + "/") == 0;
}

// The drive a DOS path is on: its letter, else the current drive C:.
const std::string& RootOf(const Drives& drives, std::string_view path) {
  char letter = 'C';
  if (path.size() >= 2 && path[1] == ':') {
    char ch = path[0];
    if (ch >= 'a' && ch <= 'z') ch = char(ch - 'a' + 'A');
    if (ch >= 'A' && ch <= 'Z') letter = ch;
  }
  return letter == 'C' ? drives.C : letter == 'D' ? drives.D : drives.Other;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 256) return 0;
  const Drives& drives = UseDrives();
  std::string_view path = FuzzText(data, size);
  const std::string& root = RootOf(drives, path);

  if (std::optional<std::string> host = HostPath(path)) FUZZ_CHECK(Within(*host, root));
  if (std::optional<std::string> host = ExistingHostPath(path)) FUZZ_CHECK(Within(*host, root));
  if (std::optional<DirectoryPlace> place = PlaceOfDirectory(path)) {
    FUZZ_CHECK(place->InsideDrive == Within(place->Real, root));
    if (place->LinkFree) FUZZ_CHECK(place->InsideDrive);
  }
  if (std::optional<FilePlace> place = PlaceOfFile(path)) {
    FUZZ_CHECK(!place->Directory.empty() && place->Directory.front() == '/');
  }
  return 0;
}
