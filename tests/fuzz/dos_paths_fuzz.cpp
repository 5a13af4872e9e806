// The component walk: on a random tree of directories, files and links (to
// places inside the drive, outside it and above it), whatever the path
// (drives, "\" and "/", "." and "..", names in any case, bytes of any
// value), a directory the walk reaches lies inside its drive and was reached
// through real directories alone: its place on the host is the drive's root
// followed by the path's own components, with no link taken on the way. A
// file the walk opens lies in such a directory.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "console/platform/dos_directory.h"
#include "console/platform/dos_files.h"
#include "console/platform/dos_names.h"
#include "console/platform/drive_map.h"
#include "support/fuzz_support.h"

namespace fs = std::filesystem;

namespace {

const char* const kNames[] = {"A", "b", "Echo", "MSGS", "x.MSG", "Link", "up", "Out"};

// The tree of one input: the first bytes say what each of a few entries is.
fs::path MakeTree(const uint8_t*& data, size_t& size) {
  static const fs::path scratch = UseFuzzDirectory();
  const fs::path root = scratch / "drive";
  std::error_code error;
  fs::remove_all(scratch / "drive", error);
  fs::remove_all(scratch / "outside", error);
  fs::create_directories(root / "BBS");
  fs::create_directories(scratch / "outside/Inner");
  std::vector<fs::path> dirs = {root, root / "BBS"};
  for (int i = 0; i < 10 && size >= 2; ++i, data += 2, size -= 2) {
    const fs::path parent = dirs[data[0] % dirs.size()];
    const fs::path entry = parent / kNames[(data[0] >> 4) % 8];
    if (fs::exists(fs::symlink_status(entry))) continue;
    switch (data[1] % 5) {
      case 0:
        fs::create_directory(entry, error);
        dirs.push_back(entry);
        break;
      case 1:
        WriteFuzzFile(fs::relative(entry, scratch).string(), "f");
        break;
      case 2:
        fs::create_directory_symlink(scratch / "outside", entry, error);
        break;
      case 3:
        fs::create_directory_symlink(dirs[data[1] % dirs.size()], entry, error);
        break;
      default:
        fs::create_directory_symlink("..", entry, error);
        break;
    }
  }
  return fs::canonical(root);
}

// The place the walk must reach: the root, then the path's components in
// the text, "." and ".." applied and never above the root.
std::vector<std::string> Expected(std::string_view path) {
  if (path.size() >= 2 && path[1] == ':') path.remove_prefix(2);
  std::vector<std::string> stack = {"BBS"};  // the current directory
  if (!path.empty() && (path.front() == '\\' || path.front() == '/')) stack.clear();
  std::string part;
  auto push = [&] {
    if (part == "..") {
      if (!stack.empty()) stack.pop_back();
    } else if (!part.empty() && part != ".") {
      stack.push_back(part);
    }
    part.clear();
  };
  for (char ch : path) {
    if (ch == '\\' || ch == '/') {
      push();
    } else {
      part += ch;
    }
  }
  push();
  return stack;
}

bool SameComponents(const fs::path& reached, const fs::path& root,
                    const std::vector<std::string>& expected) {
  std::vector<std::string> got;
  for (const fs::path& part : fs::relative(reached, root)) {
    if (part != ".") got.push_back(part.string());
  }
  if (got.size() != expected.size()) return false;
  for (size_t i = 0; i < got.size(); ++i) {
    if (!SameDosName(got[i], expected[i])) return false;
  }
  return true;
}

fs::path PlaceOf(const DosDirectory& dir) {
  // The held directory's own descriptor says where it is now.
  const std::string entry = "/proc/self/fd/" + std::to_string(DirectoryDescriptorForTests(dir));
  return fs::read_symlink(entry);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 200) return 0;
  const fs::path root = MakeTree(data, size);
  setenv("TARNBEK_DRIVE_C", root.c_str(), 1);
  fs::current_path(root / "BBS");
  ResetDriveMap();
  std::string path(FuzzText(data, size));
  for (char& ch : path) {
    if (ch == ':' && &ch != &path[1]) ch = '_';  // one drive letter at most, and it is C:
  }
  if (path.size() >= 2 && path[1] == ':') path[0] = 'C';

  if (auto dir = DosDirectory::Open(path)) {
    const fs::path reached = PlaceOf(*dir);
    FUZZ_CHECK(reached == root || reached.string().starts_with(root.string() + "/"));
    FUZZ_CHECK(SameComponents(reached, root, Expected(path)));
  }
  if (auto file = DosFile::Open(path, OpenMode::ReadOnly)) {
    std::string name;
    auto parent = DosDirectory::OpenParent(path, &name);
    FUZZ_CHECK(parent.has_value());
    if (parent) FUZZ_CHECK(PlaceOf(*parent).string().starts_with(root.string()));
  }
  return 0;
}
