#include "bbsdata/bbs.h"

#include <array>
#include <optional>
#include <stdexcept>

#include "bbsdata/area_record.h"
#include "bbsdata/companion_record.h"
#include "bbsdata/scan_mark.h"
#include "console/activity_log.h"
#include "console/platform/dos_files.h"
#include "console/platform/replace_file.h"
#include "console/platform/run_time_error.h"
#include "console/program_exit.h"
#include "console/text_helpers.h"

namespace {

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

// The BBS's configuration files are only read, so they are opened read-only:
// a RENEGADE.DAT the sysop protected against writing is still found.
template <size_t N>
void ReadConfigRecord(std::string_view dosPath, std::string_view name, std::array<uint8_t, N>& raw,
                      std::optional<DosFile>* keepOpen = nullptr) {
  auto file = DosFile::Open(dosPath, OpenMode::ReadOnly);
  if (!file) FatalMissingFile(name, dosPath);
  if (file->ReadAt(0, raw) != N) {
    throw RunTimeError(DosError::kDiskReadError, std::string(dosPath) + ": shorter than a record");
  }
  if (keepOpen) {
    *keepOpen = std::move(file);
  } else {
    file->Close();
  }
}

// The old file must exist and open for reading and writing: a base another
// program holds is passed over.
bool OpensForWriting(const std::string& dosPath) {
  if (!FileExists(dosPath)) return false;
  auto file = DosFile::Open(dosPath, OpenMode::ReadWrite);
  if (!file) return false;
  file->Close();
  return true;
}

}  // namespace

Bbs Bbs::Open(bool shareLoaded) {
  BbsContext data;
  data.ShareLoaded = shareLoaded;
  ReadConfigRecord("RENEGADE.DAT", "RENEGADE.DAT", data.Config.Raw);
  data.MsgPath = data.Config.MsgPath();
  data.DataPath = data.Config.DataPath();
  data.NetmailPath = data.Config.NetmailPath();
  std::array<uint8_t, 4166> strings{};
  ReadConfigRecord(data.DataPath + "STRING.DAT", "STRING.DAT", strings);
  return Bbs(std::move(data), SettingsFile::Load("TWITS.DAT"));
}

SettingsFile& Bbs::Settings() {
  if (!settings_) throw std::logic_error("no TWITS.DAT was loaded for this BBS");
  return *settings_;
}

const SettingsFile& Bbs::Settings() const {
  if (!settings_) throw std::logic_error("no TWITS.DAT was loaded for this BBS");
  return *settings_;
}

void Bbs::ReadScheme() {
  ReadConfigRecord(DataPath + "SCHEME.DAT", "SCHEME.DAT", Scheme.Raw, &schemeFile_);
}

void Bbs::Close() {
  if (schemeFile_) schemeFile_->Close();
  if (settings_) settings_->Close();
}

Opened<AreaFile> Bbs::OpenAreas() const {
  return OpenAreaFile(DataPath);
}

AreaFile Bbs::RequireAreas() const {
  auto areas = OpenAreas();
  if (!areas) AreaFileMissing();
  return std::move(*areas);
}

void Bbs::AreaFileMissing() const {
  FatalMissingFile(kAreaFileName, AreaFilePath());
}

bool Bbs::WriteAreaCopy(std::span<const AreaRecord> areas) const {
  std::vector<uint8_t> images;
  images.reserve(areas.size() * AreaRecord::Size);
  for (const AreaRecord& area : areas)
    images.insert(images.end(), area.Raw.begin(), area.Raw.end());
  int error = WriteWholeFile(AreaCopyPath(), images, Placing::OnlyIfAbsent);
  if (error == kNameTaken) return false;
  if (error != 0) throw RunTimeError(error, AreaCopyPath() + ": cannot write the copy");
  return true;
}

Opened<AreaFile> Bbs::OpenAreaCopy() const {
  return AreaFile::Open(AreaCopyPath());
}

int Bbs::EraseAreaCopy() const {
  return EraseFile(AreaCopyPath());
}

Opened<CompanionFile> Bbs::OpenCompanions() const {
  return OpenCompanionFile();
}

CompanionFile Bbs::RequireCompanions() const {
  return RequireCompanionFile();
}

Opened<CompanionFile> Bbs::ReplaceCompanions(std::span<const CompanionRecord> records) const {
  return ReplaceCompanionFile(records);
}

CompanionFile Bbs::RebuildCompanions(std::span<const CompanionRecord> records) const {
  return RebuildCompanionFile(records);
}

Opened<UserFile> Bbs::OpenUsers() const {
  return OpenUserFile(DataPath);
}

UserFile Bbs::RequireUsers() const {
  auto users = OpenUsers();
  if (!users) FatalMissingFile(kUserFileName, DataPath + std::string(kUserFileName));
  return std::move(*users);
}

Opened<MessageHeaderFile> Bbs::OpenHeaders(std::string_view fileName) const {
  return MessageHeaderFile::Open(MsgPath, fileName);
}

MessageHeaderFile Bbs::RequireHeaders(std::string_view fileName) const {
  auto headers = OpenHeaders(fileName);
  if (!headers)
    FatalMissingFile(std::string(fileName) + std::string(kHeaderExtension),
                     BaseFilePath(fileName, kHeaderExtension));
  return std::move(*headers);
}

Opened<MessageTextFile> Bbs::OpenTexts(std::string_view fileName) const {
  return MessageTextFile::Open(MsgPath, fileName);
}

std::optional<ScanMarkFile> Bbs::OpenScanMark(std::string_view directory,
                                              const std::vector<std::string>& listing) const {
  return ScanMarkFile::Open(directory, listing);
}

// A scan mark found by a normal search (read-only and archive files, not
// hidden ones) is opened for reading and writing, closed and deleted; one
// that cannot be opened or deleted is a fatal error, as any failed file
// operation after the open.
void Bbs::RemoveScanMark(std::string_view areaPath, std::source_location where) const {
  const std::string path = ScanMarkPath(areaPath);
  if (FindFiles(path, FileAttr::kArchive).empty()) return;
  int error = 0;
  auto file = DosFile::Open(path, OpenMode::ReadWrite, &error);
  if (!file) throw RunTimeError(error, path + ": cannot open the scan mark", where);
  file->Close();
  if (int failed = EraseFile(path); failed != 0) {
    throw RunTimeError(failed, path + ": cannot delete the scan mark", where);
  }
}

std::string Bbs::NetmailDirectory() const {
  return NetmailPath.empty() ? std::string() : AddTrailingBackslash(NetmailPath);
}

std::string Bbs::EchomailDirectory(const AreaRecord& area) const {
  const std::string path = area.Path().Bytes();
  return path.empty() ? std::string() : AddTrailingBackslash(path);
}

std::string Bbs::AreaFilePath() const {
  return DataPath + std::string(kAreaFileName);
}

std::string Bbs::AreaCopyPath() const {
  return DataPath + std::string(kAreaCopyFileName);
}

std::string Bbs::BaseFilePath(std::string_view fileName, std::string_view extension) const {
  return MessageBasePath(MsgPath, fileName, extension);
}

bool Bbs::BaseExists(std::string_view fileName) const {
  for (std::string_view ext : kBaseExtensions) {
    if (FileExists(BaseFilePath(fileName, ext))) return true;
  }
  return false;
}

Bbs::MadeDirectory Bbs::MakeAreaDirectory(std::string_view path) const {
  std::string directory = StripTrailingBackslash(path);
  // The search finds a directory or an ordinary file of that name.
  if (!FindFiles(directory, FileAttr::kDirectory).empty()) return MadeDirectory::Exists;
  return MakeDirectory(directory) == 0 ? MadeDirectory::Made : MadeDirectory::Failed;
}

bool Bbs::RenameBaseFile(std::string_view from, std::string_view to, std::string_view ext) const {
  const std::string path = BaseFilePath(from, ext);
  if (!OpensForWriting(path)) return true;
  return RenameFile(path, BaseFilePath(to, ext)) == 0;
}

bool Bbs::EraseBaseFile(std::string_view fileName, std::string_view ext) const {
  const std::string path = BaseFilePath(fileName, ext);
  if (!OpensForWriting(path)) return true;
  return EraseFile(path) == 0;
}

bool SameBaseName(std::string_view a, std::string_view b) {
  return SameDosName(a, b);
}

bool IsPlainFileName(std::string_view fileName) {
  return fileName.find_first_of("\\/:") == std::string_view::npos && fileName != "." &&
         fileName != "..";
}

bool Bbs::AreaCopyLeftOver() const {
  return FileExists(AreaCopyPath());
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
  for (std::string_view name : kDataFiles) ownFiles.push_back(DataPath + std::string(name));
  if (settings_ && !logMayStay) {
    std::string log = settings_->Record().LogFileName().Bytes();
    if (!log.empty()) ownFiles.push_back(log);
  }
  for (std::string_view ext : kBaseExtensions) {
    ownFiles.push_back(MsgPath + std::string(kPrivateMailBase) + std::string(ext));
  }
  for (const std::string& path : ownFiles) {
    if (sameAs(path)) return OutputRefusal::BbsFile;
  }
  // Each area's base files. Plain names sit in the message-base directory
  // and are compared by name there, so a thousand areas cost one lookup.
  if (auto areas = OpenAreaFile(DataPath)) {
    std::optional<FilePlace> msgDir = PlaceOfFile(MsgPath + "X");
    for (const AreaRecord& area : areas->ReadAll()) {
      const std::string name = area.FileName().Bytes();
      for (std::string_view ext : kBaseExtensions) {
        std::string base = name + std::string(ext);
        bool same = IsPlainFileName(name) ? msgDir && msgDir->Directory == output->Directory &&
                                                SameDosName(output->Name, base)
                                          : sameAs(MsgPath + base);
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
  if (SamePlace(real, DataPath)) return {false, "Data Directory"};
  if (SamePlace(real, MsgPath)) return {false, "Message Base Directory"};
  if (SamePlace(real, NetmailPath)) return {false, "Netmail Directory"};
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
    if (!EraseIfOpens(MsgPath + name)) refused.push_back(name);
  }
  return refused;
}

std::string Bbs::AreaDirectory(std::string_view path) const {
  std::string dir = StripTrailingBackslash(path);
  if (IsDriveOnly(dir)) dir = DriveRootOf(dir);
  std::optional<DirectoryPlace> place = PlaceOfDirectory(dir);
  return place ? place->Real : std::string();
}
