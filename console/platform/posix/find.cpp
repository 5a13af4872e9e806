// FindFirst/FindNext over a host directory: DOS wildcards, DOS attributes,
// and one stable order in place of the FAT directory order.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>

#include "console/platform/dos_files.h"
#include "console/platform/dos_names.h"
#include "console/platform/posix/paths.h"
#include "console/platform/stop_request.h"

namespace {

struct DirCloser {
  void operator()(DIR* dir) const { closedir(dir); }
};

// The attributes DOS would show, or nothing for what DOS has no word for
// (devices, sockets, links to nowhere). Links count as what they point to.
std::optional<DirEntry> EntryOf(const std::string& hostDir, std::string_view hostName) {
  std::string path = JoinHost(hostDir, hostName);
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return std::nullopt;
  DirEntry entry;
  if (S_ISDIR(st.st_mode)) {
    entry.Attr = FileAttr::kDirectory;
  } else if (S_ISREG(st.st_mode)) {
    entry.Attr = FileAttr::kArchive;
    entry.Size = uint64_t(st.st_size);
  } else {
    return std::nullopt;
  }
  if (hostName.front() == '.') entry.Attr |= FileAttr::kHidden;
  if (access(path.c_str(), W_OK) != 0) entry.Attr |= FileAttr::kReadOnly;
  return entry;
}

}  // namespace

std::vector<DirEntry> FindFiles(std::string_view dosPattern, uint8_t attributes) {
  StopIfRequested();
  size_t cut = dosPattern.find_last_of("\\/");
  if (cut == std::string_view::npos && dosPattern.size() >= 2 && dosPattern[1] == ':') cut = 1;
  std::string_view dirPart = cut == std::string_view::npos ? "" : dosPattern.substr(0, cut + 1);
  std::string_view pattern = dosPattern.substr(dirPart.size());
  std::vector<DirEntry> found;
  auto hostDir = ExistingHostPath(dirPart);
  if (pattern.empty() || !hostDir) return found;
  std::unique_ptr<DIR, DirCloser> dir(opendir(hostDir->c_str()));
  if (!dir) return found;
  // DOS returned hidden, system and directory entries only when every one
  // of those bits they carry was asked for.
  constexpr uint8_t kSpecial = FileAttr::kHidden | FileAttr::kSystem | FileAttr::kDirectory;
  while (const dirent* host = readdir(dir.get())) {
    std::string_view hostName = host->d_name;
    if (hostName == "." || hostName == "..") continue;
    auto name = HostNameToDos(hostName);
    if (!name || !MatchesDosPattern(pattern, *name)) continue;
    auto entry = EntryOf(*hostDir, hostName);
    if (!entry || (entry->Attr & kSpecial & ~attributes) != 0) continue;
    entry->Name = std::move(*name);
    found.push_back(std::move(*entry));
  }
  std::sort(found.begin(), found.end(),
            [](const DirEntry& a, const DirEntry& b) { return DosOrder(a.Name, b.Name); });
  return found;
}

std::vector<std::string> FindFileNames(std::string_view dosPattern) {
  StopIfRequested();
  size_t cut = dosPattern.find_last_of("\\/");
  if (cut == std::string_view::npos && dosPattern.size() >= 2 && dosPattern[1] == ':') cut = 1;
  std::string_view dirPart = cut == std::string_view::npos ? "" : dosPattern.substr(0, cut + 1);
  std::string_view pattern = dosPattern.substr(dirPart.size());
  std::vector<std::string> found;
  auto hostDir = ExistingHostPath(dirPart);
  if (pattern.empty() || !hostDir) return found;
  std::unique_ptr<DIR, DirCloser> dir(opendir(hostDir->c_str()));
  if (!dir) return found;
  while (const dirent* host = readdir(dir.get())) {
    std::string_view hostName = host->d_name;
    if (hostName.front() == '.') continue;  // ".", ".." and hidden entries
    auto name = HostNameToDos(hostName);
    if (!name || !MatchesDosPattern(pattern, *name)) continue;
    // The directory tells a regular file from a directory itself; only a
    // link or an entry of unknown type needs a look at what it is.
    if (host->d_type != DT_REG) {
      auto entry = EntryOf(*hostDir, hostName);
      if (!entry || (entry->Attr & FileAttr::kDirectory) != 0) continue;
    }
    found.push_back(std::move(*name));
  }
  std::sort(found.begin(), found.end(), DosOrder);
  return found;
}
