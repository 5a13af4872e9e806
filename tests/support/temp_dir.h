// A scratch directory for file-layer tests. While it lives it is the
// current directory, no TARNBEK_DRIVE_x variable is set except those the
// test maps, and the drive table has been reset to match.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class TempDir {
 public:
  TempDir();
  ~TempDir();  // back to the old directory and environment; the tree is removed
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& Path() const { return path_; }
  // The host path of rel (with "/" separators) below the directory.
  std::string operator/(std::string_view rel) const;

  // Writes bytes to rel, making the directories on the way.
  void WriteFile(std::string_view rel, std::string_view bytes) const;
  std::string ReadFile(std::string_view rel) const;
  void MakeDirs(std::string_view rel) const;

  // Changes to rel as the current directory and resets the drive table.
  void Enter(std::string_view rel) const;
  // Sets TARNBEK_DRIVE_<letter> to rel (an absolute host path when it starts
  // with "/") and resets the drive table.
  void MapDrive(char letter, std::string_view rel);

  // Runs body in a forked child that has no rights beyond an ordinary
  // user's (root becomes nobody there, so permission checks bite), inside
  // this directory; returns the child's exit code, or -1 when it died.
  int RunUnprivileged(const std::function<int()>& body) const;

 private:
  std::string path_;
  std::string oldCwd_;
  std::vector<std::pair<std::string, std::optional<std::string>>> savedEnv_;
};
