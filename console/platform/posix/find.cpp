// The POSIX backend's raw directory listing: the held directory read with
// fdopendir, each entry with the type the directory itself records.
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "console/platform/host_files.h"

namespace {

struct DirCloser {
  void operator()(DIR* dir) const { closedir(dir); }
};

HostKind KindOf(unsigned char type) {
  switch (type) {
    case DT_REG:
      return HostKind::Regular;
    case DT_DIR:
      return HostKind::Directory;
    case DT_LNK:
      return HostKind::Link;
    case DT_UNKNOWN:
      return HostKind::Missing;
    default:
      return HostKind::Other;
  }
}

}  // namespace

HostStatus HostList(int dir, std::vector<HostListing>* entries) {
  // A descriptor of its own: closedir closes it, and reading moves its offset.
  int fd = openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return {DosErrorFromErrno(errno), FileFault::Denied, std::strerror(errno)};
  std::unique_ptr<DIR, DirCloser> listing(fdopendir(fd));
  if (!listing) {
    close(fd);
    return {DosErrorFromErrno(errno), FileFault::Denied, std::strerror(errno)};
  }
  while (const dirent* entry = readdir(listing.get())) {
    entries->push_back({entry->d_name, KindOf(entry->d_type), false, false});
  }
  return {};
}
