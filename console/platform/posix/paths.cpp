// Host path text on POSIX: "/" between names, and the current directory.
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "console/platform/dos_files.h"
#include "console/platform/host_files.h"

std::string CurrentHostDirectory() {
  std::vector<char> buffer(4096);
  while (!getcwd(buffer.data(), buffer.size())) {
    if (errno != ERANGE) return "/";  // the directory was removed under us
    buffer.resize(buffer.size() * 2);
  }
  return buffer.data();
}

std::string HostJoin(const std::string& dir, const std::string& name) {
  std::string path = dir;
  if (path.empty() || path.back() != '/') path += '/';
  path += name;
  return path;
}

char HostSeparator() {
  return '/';
}

bool LooksLikeHostPath(std::string_view typed) {
  return !typed.empty() && typed.front() == '/';
}
