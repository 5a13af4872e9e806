// FindFirst/FindNext through the system's own FindFirstFileW/FindNextFileW:
// the same DOS wildcards, attribute rules and stable order as on every host.
#include <algorithm>

#include "console/platform/dos_files.h"
#include "console/platform/dos_names.h"
#include "console/platform/stop_request.h"
#include "console/platform/win32/paths.h"

namespace {

struct Search {
  std::wstring Dir;
  std::string Pattern;
};

std::optional<Search> SearchOf(std::string_view dosPattern) {
  size_t cut = dosPattern.find_last_of("\\/");
  if (cut == std::string_view::npos && dosPattern.size() >= 2 && dosPattern[1] == ':') cut = 1;
  std::string_view dirPart = cut == std::string_view::npos ? "" : dosPattern.substr(0, cut + 1);
  std::string_view pattern = dosPattern.substr(dirPart.size());
  if (pattern.empty()) return std::nullopt;
  auto dir = ResolveWinPath(dirPart);
  if (!dir || dir->Attributes == INVALID_FILE_ATTRIBUTES ||
      !(dir->Attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    return std::nullopt;
  }
  return Search{dir->Host, std::string(pattern)};
}

// Every entry of the directory, matched against the pattern by our own
// rules (the system's matching also sees the 8.3 short names).
template <typename Visit>
void EachEntry(const Search& search, Visit visit) {
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileExW(WinJoin(search.Dir, L"*").c_str(), FindExInfoBasic, &data,
                                 FindExSearchNameMatch, nullptr, 0);
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    std::wstring_view hostName = data.cFileName;
    if (hostName == L"." || hostName == L"..") continue;
    auto name = HostNameToDos(Narrow(hostName));
    if (!name || !MatchesDosPattern(search.Pattern, *name)) continue;
    visit(std::move(*name), data);
  } while (FindNextFileW(find, &data));
  FindClose(find);
}

// The attributes DOS would show: directory, read-only, hidden (the system's
// own bit, or a name that begins with "."), archive for every file; system
// never. Devices get nothing (they are not listed).
std::optional<uint8_t> AttrOf(const std::string& name, const WIN32_FIND_DATAW& data) {
  if (data.dwFileAttributes & FILE_ATTRIBUTE_DEVICE) return std::nullopt;
  uint8_t attr = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? FileAttr::kDirectory
                                                                    : FileAttr::kArchive;
  if ((data.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) || name.front() == '.') {
    attr |= FileAttr::kHidden;
  }
  if (data.dwFileAttributes & FILE_ATTRIBUTE_READONLY) attr |= FileAttr::kReadOnly;
  return attr;
}

}  // namespace

std::vector<DirEntry> FindFiles(std::string_view dosPattern, uint8_t attributes) {
  StopIfRequested();
  std::vector<DirEntry> found;
  auto search = SearchOf(dosPattern);
  if (!search) return found;
  // DOS returned hidden, system and directory entries only when every one
  // of those bits they carry was asked for.
  constexpr uint8_t kSpecial = FileAttr::kHidden | FileAttr::kSystem | FileAttr::kDirectory;
  EachEntry(*search, [&](std::string name, const WIN32_FIND_DATAW& data) {
    auto attr = AttrOf(name, data);
    if (!attr || (*attr & kSpecial & ~attributes) != 0) return;
    DirEntry entry;
    entry.Name = std::move(name);
    entry.Attr = *attr;
    if (!(*attr & FileAttr::kDirectory)) {
      entry.Size = (uint64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    }
    found.push_back(std::move(entry));
  });
  std::sort(found.begin(), found.end(),
            [](const DirEntry& a, const DirEntry& b) { return DosOrder(a.Name, b.Name); });
  return found;
}

std::vector<std::string> FindFileNames(std::string_view dosPattern) {
  StopIfRequested();
  std::vector<std::string> found;
  auto search = SearchOf(dosPattern);
  if (!search) return found;
  EachEntry(*search, [&](std::string name, const WIN32_FIND_DATAW& data) {
    auto attr = AttrOf(name, data);
    if (!attr || (*attr & (FileAttr::kDirectory | FileAttr::kHidden)) != 0) return;
    found.push_back(std::move(name));
  });
  std::sort(found.begin(), found.end(), DosOrder);
  return found;
}
