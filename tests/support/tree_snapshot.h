// Every file of a test tree with its bytes, to show that a refused job
// changed nothing: take one before the run and compare it after.
#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

// Host paths below root (as "Data/MBASES.DAT") to their bytes; the named
// files (the activity log, say) are left out. Links are listed, not followed.
inline std::map<std::string, std::string> TreeFiles(
    const std::string& root, std::initializer_list<std::string> leaveOut = {}) {
  namespace fs = std::filesystem;
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    std::string rel = fs::relative(entry.path(), root).string();
    if (std::find(leaveOut.begin(), leaveOut.end(), rel) != leaveOut.end()) continue;
    if (entry.is_symlink()) {
      files[rel] = "-> " + fs::read_symlink(entry.path()).string();
    } else if (entry.is_regular_file()) {
      std::ifstream in(entry.path(), std::ios::binary);
      std::ostringstream bytes;
      bytes << in.rdbuf();
      files[rel] = bytes.str();
    } else if (entry.is_directory()) {
      files[rel + "/"] = "";
    }
  }
  return files;
}
