#include "areaeditor/area_directory_sweep.h"

#include <array>
#include <optional>

#include "areaeditor/editor_notices.h"
#include "console/activity_log.h"
#include "console/platform/dos_files.h"
#include "console/text_helpers.h"

namespace {

constexpr std::array<std::string_view, 3> kBaseExtensions = {".HDR", ".DAT", ".SCN"};

bool IsDriveOnly(std::string_view dir) {
  return dir.empty() || (dir.size() == 2 && dir[1] == ':');
}

// The root of the drive the directory is on, as a DOS path.
std::string DriveRootOf(std::string_view dir) {
  if (dir.size() >= 2 && dir[1] == ':') return std::string(dir.substr(0, 2)) + "\\";
  return "\\";
}

bool SamePlace(const std::string& real, std::string_view dosPath) {
  std::optional<std::string> other = RealHostPath(dosPath);
  return other && *other == real;
}

// Opens, closes and erases one file. A file that is missing or will not
// open is passed over; one the system will not erase gets a notice.
enum class EraseResult { PassedOver, Erased, Refused };
EraseResult EraseIfOpens(const std::string& dosPath, std::string_view shownName) {
  auto file = DosFile::Open(dosPath, OpenMode::ReadWrite);
  if (!file) return EraseResult::PassedOver;
  file->Close();
  if (EraseFile(dosPath) != 0) {
    RefusedFileNotice("Erase", shownName);
    return EraseResult::Refused;
  }
  LogEntry('!', "Removed " + dosPath);
  return EraseResult::Erased;
}

}  // namespace

bool IsPlainFileName(std::string_view fileName) {
  return fileName.find_first_of("\\/:") == std::string_view::npos && fileName != "." &&
         fileName != "..";
}

SweepCheck CheckAreaDirectory(const BbsContext& context, std::string_view path) {
  std::string dir = StripTrailingBackslash(path);
  if (IsDriveOnly(dir)) return {false, "Drive Root"};
  if (!IsDirectory(dir)) return {};
  if (IsSymbolicLink(dir)) return {false, "Symbolic Link"};
  std::optional<std::string> real = RealHostPath(dir);
  if (!real) return {};
  if (*real == "/" || SamePlace(*real, DriveRootOf(dir))) return {false, "Drive Root"};
  if (SamePlace(*real, ".")) return {false, "BBS Main Directory"};
  if (SamePlace(*real, context.DataPath)) return {false, "Data Directory"};
  if (SamePlace(*real, context.MsgPath)) return {false, "Message Base Directory"};
  if (SamePlace(*real, context.NetmailPath)) return {false, "Netmail Directory"};
  return {true, ""};
}

bool RemoveMessageBaseFiles(const BbsContext& context, std::string_view fileName) {
  if (!IsPlainFileName(fileName)) return false;
  bool notice = false;
  for (std::string_view ext : kBaseExtensions) {
    std::string name = std::string(fileName) + std::string(ext);
    notice |= EraseIfOpens(context.MsgPath + name, name) == EraseResult::Refused;
  }
  return notice;
}

bool SweepAreaDirectory(const BbsContext& context, std::string_view path) {
  SweepCheck check = CheckAreaDirectory(context, path);
  if (!check.Sweep) {
    if (check.Reason.empty()) return false;  // no such directory: nothing to remove
    LogEntry('!', "Skipped Files In " + std::string(path) + " (" + check.Reason + ")");
    KeptDirectoryNotice(path, check.Reason);
    return true;
  }
  // A path cut at 40 characters may lack its backslash: it still names the
  // directory, never a pattern in the directory above.
  std::string dir = StripTrailingBackslash(path);
  std::string prefix = AddTrailingBackslash(dir);
  bool notice = false;
  for (const DirEntry& entry : FindFiles(prefix + "*.*", 0)) {
    std::string file = prefix + entry.Name;
    if (IsSymbolicLink(file)) continue;
    notice |= EraseIfOpens(file, entry.Name) == EraseResult::Refused;
  }
  for (const DirEntry& entry : FindFiles(dir, FileAttr::kDirectory)) {
    if (!(entry.Attr & FileAttr::kDirectory)) continue;
    // A directory that still holds hidden files or subdirectories stays.
    if (RemoveDirectory(dir) == 0) LogEntry('!', "Removed " + dir);
    break;
  }
  return notice;
}
