#include "bbsdata/bbs.h"

#include <array>
#include <optional>

#include "bbsdata/area_record.h"
#include "bbsdata/companion_record.h"
#include "bbsdata/scan_mark.h"
#include "console/activity_log.h"
#include "console/platform/dos_files.h"
#include "console/text_helpers.h"

namespace {

constexpr std::array<std::string_view, 3> kBaseExtensions = {".HDR", ".DAT", ".SCN"};

// Files of the BBS and of this program whatever directory they are in.
constexpr std::array<std::string_view, 3> kProtectedNames = {kScanMarkFileName, "AREAS.BBS",
                                                             "TARNBEK.DOC"};
constexpr std::array<std::string_view, 5> kDataFiles = {"STRING.DAT", "SCHEME.DAT", kAreaFileName,
                                                        kAreaCopyFileName, "USERS.DAT"};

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

bool SameFile(const FilePlace& a, const FilePlace& b) {
  return a.Directory == b.Directory && SameDosName(a.Name, b.Name);
}

// The last component of a DOS path, as the caller typed it.
std::string_view LastDosComponent(std::string_view dosPath) {
  size_t at = dosPath.find_last_of("\\/:");
  return at == std::string_view::npos ? dosPath : dosPath.substr(at + 1);
}

bool EndsWithMsg(std::string_view name) {
  return name.size() >= 4 && SameDosName(name.substr(name.size() - 4), ".MSG");
}

bool ProtectedByName(std::string_view name) {
  if (EndsWithMsg(name)) return true;
  for (std::string_view protectedName : kProtectedNames) {
    if (SameDosName(name, protectedName)) return true;
  }
  return false;
}

// Opens, closes and erases one file. A file that is missing or will not
// open is passed over; false when the system will not erase it.
bool EraseIfOpens(const std::string& dosPath) {
  auto file = DosFile::Open(dosPath, OpenMode::ReadWrite);
  if (!file) return true;
  file->Close();
  if (EraseFile(dosPath) != 0) return false;
  LogEntry('!', "Removed " + dosPath);
  return true;
}

}  // namespace

bool SameBaseName(std::string_view a, std::string_view b) {
  return SameDosName(a, b);
}

bool IsPlainFileName(std::string_view fileName) {
  return fileName.find_first_of("\\/:") == std::string_view::npos && fileName != "." &&
         fileName != "..";
}

bool Bbs::AreaCopyLeftOver() const {
  return FileExists(context_.DataPath + std::string(kAreaCopyFileName));
}

OutputRefusal Bbs::CheckOutputFile(std::string_view dosPath) const {
  return CheckFile(dosPath, false);
}

OutputRefusal Bbs::CheckLogFile(std::string_view dosPath) const {
  return CheckFile(dosPath, true);
}

OutputRefusal Bbs::CheckFile(std::string_view dosPath, bool logMayStay) const {
  std::optional<FilePlace> output = PlaceOfFile(dosPath);
  // A file whose directory does not exist cannot be created at all; the
  // job's own create reports that.
  if (!output) return OutputRefusal::None;
  if (ProtectedByName(output->Name) || ProtectedByName(LastDosComponent(dosPath))) {
    return OutputRefusal::BbsFile;
  }
  auto sameAs = [&](std::string_view protectedPath) {
    std::optional<FilePlace> place = PlaceOfFile(protectedPath);
    return place && SameFile(*output, *place);
  };
  std::vector<std::string> ownFiles = {"RENEGADE.DAT", "TWITS.DAT",
                                       std::string(kCompanionFileName)};
  for (std::string_view name : kDataFiles)
    ownFiles.push_back(context_.DataPath + std::string(name));
  if (context_.Settings && !logMayStay) {
    std::string log = context_.Settings->Record().LogFileName().Bytes();
    if (!log.empty()) ownFiles.push_back(log);
  }
  for (std::string_view ext : kBaseExtensions) {
    ownFiles.push_back(context_.MsgPath + std::string(kPrivateMailBase) + std::string(ext));
  }
  for (const std::string& path : ownFiles) {
    if (sameAs(path)) return OutputRefusal::BbsFile;
  }
  // Each area's base files. Plain names sit in the message-base directory
  // and are compared by name there, so a thousand areas cost one lookup.
  if (auto areas = OpenAreaFile(context_.DataPath)) {
    std::optional<FilePlace> msgDir = PlaceOfFile(context_.MsgPath + "X");
    for (const AreaRecord& area : areas->ReadAll()) {
      const std::string name = area.FileName().Bytes();
      for (std::string_view ext : kBaseExtensions) {
        std::string base = name + std::string(ext);
        bool same = IsPlainFileName(name) ? msgDir && msgDir->Directory == output->Directory &&
                                                SameDosName(output->Name, base)
                                          : sameAs(context_.MsgPath + base);
        if (same) {
          areas->Close();
          return OutputRefusal::BbsFile;
        }
      }
    }
    areas->Close();
  }
  if (output->Exists && !output->RegularFile) return OutputRefusal::NotOrdinaryFile;
  return OutputRefusal::None;
}

SweepCheck Bbs::CheckAreaDirectory(std::string_view path) const {
  std::string dir = StripTrailingBackslash(path);
  if (IsDriveOnly(dir)) return {false, "Drive Root"};
  std::optional<DirectoryPlace> place = PlaceOfDirectory(dir);
  if (!place) return {};
  const std::string& real = place->Real;
  if (real == "/" || SamePlace(real, DriveRootOf(dir))) return {false, "Drive Root"};
  if (!place->InsideDrive) return {false, "Outside The Drive"};
  if (!place->LinkFree) return {false, "Symbolic Link"};
  if (SamePlace(real, ".")) return {false, "BBS Main Directory"};
  if (SamePlace(real, context_.DataPath)) return {false, "Data Directory"};
  if (SamePlace(real, context_.MsgPath)) return {false, "Message Base Directory"};
  if (SamePlace(real, context_.NetmailPath)) return {false, "Netmail Directory"};
  return {true, ""};
}

SweepResult Bbs::SweepAreaDirectory(std::string_view path) const {
  SweepResult result;
  SweepCheck check = CheckAreaDirectory(path);
  if (!check.Sweep) {
    if (check.Reason.empty()) return result;  // no such directory: nothing to remove
    LogEntry('!', "Skipped Files In " + std::string(path) + " (" + check.Reason + ")");
    result.KeptReason = check.Reason;
    return result;
  }
  // A path cut at 40 characters may lack its backslash: it still names the
  // directory, never a pattern in the directory above.
  std::string dir = StripTrailingBackslash(path);
  std::string prefix = AddTrailingBackslash(dir);
  for (const DirEntry& entry : FindFiles(prefix + "*.*", 0)) {
    std::string file = prefix + entry.Name;
    if (IsSymbolicLink(file)) continue;
    if (!EraseIfOpens(file)) result.Refused.push_back(entry.Name);
  }
  for (const DirEntry& entry : FindFiles(dir, FileAttr::kDirectory)) {
    if (!(entry.Attr & FileAttr::kDirectory)) continue;
    // A directory that still holds hidden files or subdirectories stays.
    if (RemoveDirectory(dir) == 0) LogEntry('!', "Removed " + dir);
    break;
  }
  return result;
}

std::vector<std::string> Bbs::RemoveBaseFiles(std::string_view fileName) const {
  std::vector<std::string> refused;
  if (!IsPlainFileName(fileName)) return refused;
  for (std::string_view ext : kBaseExtensions) {
    std::string name = std::string(fileName) + std::string(ext);
    if (!EraseIfOpens(context_.MsgPath + name)) refused.push_back(name);
  }
  return refused;
}

std::string Bbs::AreaDirectory(std::string_view path) const {
  std::string dir = StripTrailingBackslash(path);
  if (IsDriveOnly(dir)) dir = DriveRootOf(dir);
  std::optional<DirectoryPlace> place = PlaceOfDirectory(dir);
  return place ? place->Real : std::string();
}
