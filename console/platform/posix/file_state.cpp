// Whose a file is and what this run may do with it, on POSIX: lstat and
// stat for what it is, access() with the run's effective user for the
// rights, the password database for the names.
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "console/platform/file_trouble.h"

namespace {

std::string UserName(uid_t uid) {
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found) {
    return found->pw_name;
  }
  return "user " + std::to_string(uid);
}

// "rw-r--r--"
std::string ModeText(mode_t mode) {
  std::string text;
  for (int shift = 6; shift >= 0; shift -= 3) {
    text += (mode >> shift) & 4 ? 'r' : '-';
    text += (mode >> shift) & 2 ? 'w' : '-';
    text += (mode >> shift) & 1 ? 'x' : '-';
  }
  return text;
}

std::string KindText(mode_t mode) {
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  return "not a file";
}

}  // namespace

HostFileState StateOfHostFile(const std::string& hostPath) {
  HostFileState state;
  state.User = UserName(geteuid());
  struct stat st;
  if (lstat(hostPath.c_str(), &st) != 0) return state;
  if (S_ISLNK(st.st_mode) && stat(hostPath.c_str(), &st) != 0) {
    state.What = HostFileState::Kind::DanglingLink;
    return state;
  }
  if (S_ISREG(st.st_mode)) {
    state.What = HostFileState::Kind::Regular;
  } else if (S_ISDIR(st.st_mode)) {
    state.What = HostFileState::Kind::Directory;
  } else {
    state.What = HostFileState::Kind::Other;
    state.KindText = KindText(st.st_mode);
  }
  state.Owner = UserName(st.st_uid);
  state.Mode = ModeText(st.st_mode);
  // A directory is "written" by making a file in it: write and search rights.
  const int writeRights = S_ISDIR(st.st_mode) ? W_OK | X_OK : W_OK;
  state.MayRead = faccessat(AT_FDCWD, hostPath.c_str(), R_OK, AT_EACCESS) == 0;
  state.MayWrite = faccessat(AT_FDCWD, hostPath.c_str(), writeRights, AT_EACCESS) == 0;
  state.ReadOnlyFs = !state.MayWrite && errno == EROFS;
  state.ReadOnly = st.st_uid == geteuid() && (st.st_mode & S_IWUSR) == 0;
  return state;
}

std::string HostParentOf(const std::string& hostPath) {
  const size_t slash = hostPath.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : hostPath.substr(0, slash);
}
