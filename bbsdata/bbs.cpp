#include "bbsdata/bbs.h"
#include "bbsdata/bbs_files.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <stdexcept>

#include "bbsdata/area_record.h"
#include "bbsdata/companion_record.h"
#include "bbsdata/protected_files.h"
#include "bbsdata/scan_mark.h"
#include "console/activity_log.h"
#include "console/file_message.h"
#include "console/job_refusal.h"
#include "console/platform/dos_directory.h"
#include "console/platform/dos_files.h"
#include "console/platform/dos_names.h"
#include "console/platform/drive_map.h"
#include "console/platform/replace_file.h"
#include "console/platform/run_time_error.h"
#include "console/platform/test_seam.h"
#include "console/program_exit.h"
#include "console/text_file.h"
#include "console/text_helpers.h"
#include "console/what_if_run.h"

namespace {

// Expects a path without its trailing backslash: "C:" and the empty path count as a bare drive,
// "C:\" does not.
bool IsDriveOnly(std::string_view dir) {
  return dir.empty() || (dir.size() == 2 && dir[1] == ':');
}

// The root of the drive the directory is on, as a DOS path.
std::string DriveRootOf(std::string_view dir) {
  // "C:\MAIL" and "C:MAIL" both give "C:\"; a path without a drive letter gives the root of the
  // current drive.
  if (dir.size() >= 2 && dir[1] == ':') return std::string(dir.substr(0, 2)) + "\\";
  return "\\";
}

// The last component of a DOS path, as the caller typed it.
std::string_view LastDosComponent(std::string_view dosPath) {
  // The colon counts as a separator too, so "C:NOTE.TXT" yields "NOTE.TXT".
  size_t at = dosPath.find_last_of("\\/:");
  return at == std::string_view::npos ? dosPath : dosPath.substr(at + 1);
}

std::string IdentityText(const FileIdentity& identity) {
  return std::to_string(identity.Device) + ":" + std::to_string(identity.Index);
}

std::optional<FileIdentity> DirectoryIdentity(std::string_view dosPath) {
  auto dir = DosDirectory::Open(dosPath);
  if (!dir) return std::nullopt;
  return dir->Identity();
}

// Opens, closes and erases one file of a held directory, while the name
// still holds the file that was opened. A file that is missing or will not
// open (a link, not an ordinary file) is passed over; false when the
// system will not erase it.
bool EraseIfOpens(DosDirectory& dir, const std::string& name, NameMatch match) {
  auto file = dir.OpenFile(name, OpenMode::ReadWrite, {}, match);
  if (!file) return true;
  const FileIdentity identity = file->Identity();
  file->Close();
  if (dir.Erase(name, &identity, nullptr, match) != 0) return false;
  LogEntry('!', "Removed " + dir.Name() + name);
  AtTestSeam("sweep-erased");
  return true;
}

// The BBS's configuration files are only read, so they are opened read-only:
// a RENEGADE.DAT the sysop protected against writing is still found.
template <size_t N>
void ReadConfigRecord(std::string_view dosPath, std::string_view name, std::array<uint8_t, N>& raw,
                      std::unique_ptr<DosFile>* keepOpen = nullptr) {
  auto file = DosFile::Open(dosPath, OpenMode::ReadOnly);
  if (!file) FatalMissingFile(name, dosPath);
  if (file->ReadAt(0, raw) != N) {
    throw RunTimeError(DosError::kDiskReadError, std::string(dosPath) + ": shorter than a record");
  }
  if (keepOpen) {
    *keepOpen = std::make_unique<DosFile>(std::move(*file));
  } else {
    file->Close();
  }
}

// The old file must exist and open for reading and writing: a base another
// program holds, or a link, is passed over.
std::optional<FileIdentity> OpensForWriting(DosDirectory& dir, const std::string& name) {
  auto file = dir.OpenFile(name, OpenMode::ReadWrite);
  if (!file) return std::nullopt;
  FileIdentity identity = file->Identity();
  file->Close();
  return identity;
}

// The first directory of a DOS path, for finding the drive it is on.
std::string_view FirstComponent(std::string_view dosPath) {
  if (dosPath.size() >= 2 && dosPath[1] == ':') dosPath.remove_prefix(2);
  while (!dosPath.empty() && (dosPath.front() == '\\' || dosPath.front() == '/')) {
    dosPath.remove_prefix(1);
  }
  return dosPath.substr(0, dosPath.find_first_of("\\/"));
}

}  // namespace

Bbs Bbs::Open(bool shareLoaded) {
  BbsContext data;
  data.ShareLoaded = shareLoaded;
  ReadConfigRecord("RENEGADE.DAT", "RENEGADE.DAT", data.Config.Raw);
  data.MsgPath = data.Config.MsgPath();
  data.DataPath = data.Config.DataPath();
  data.NetmailPath = data.Config.NetmailPath();
  // The one drive that may be found without a TARNBEK_DRIVE_x: DataPath's.
  const std::string& dataPath = data.DataPath;
  const bool lettered = dataPath.size() >= 2 && dataPath[1] == ':';
  const std::string_view rest = std::string_view(dataPath).substr(lettered ? 2 : 0);
  if (lettered || (!rest.empty() && (rest.front() == '\\' || rest.front() == '/'))) {
    const char letter = lettered ? static_cast<char>(FoldCp437(uint8_t(dataPath[0]))) : '\0';
    SetMainDrive(letter, FirstComponent(dataPath));
  }
  std::array<uint8_t, 4166> strings{};
  ReadConfigRecord(data.DataPath + "STRING.DAT", "STRING.DAT", strings);
  return Bbs(std::move(data), SettingsFile::Load("TWITS.DAT"));
}

Bbs::Bbs(BbsContext data, std::optional<SettingsFile> settings)
    : BbsContext(std::move(data)), settings_(std::move(settings)) {}
Bbs::Bbs(Bbs&&) noexcept = default;
Bbs& Bbs::operator=(Bbs&&) noexcept = default;
Bbs::~Bbs() = default;

SettingsFile& Bbs::Settings() {
  // Asking for settings that were not loaded is a mistake in the calling code, hence a logic_error
  // and not a file error.
  if (!settings_) throw std::logic_error("no TWITS.DAT was loaded for this BBS");
  return *settings_;
}

const SettingsFile& Bbs::Settings() const {
  if (!settings_) throw std::logic_error("no TWITS.DAT was loaded for this BBS");
  return *settings_;
}

void Bbs::ReadScheme() {
  // SCHEME.DAT is kept open in schemeFile_ until Close.
  ReadConfigRecord(DataPath + "SCHEME.DAT", "SCHEME.DAT", Scheme.Raw, &schemeFile_);
}

void Bbs::Close() {
  if (journal_) journal_->Close();
  if (schemeFile_) schemeFile_->Close();
  if (settings_) settings_->Close();
}

Opened<AreaFile> Bbs::OpenAreas() const {
  return Reported(OpenAreaFile(DataPath), AreaFilePath());
}

AreaFile Bbs::RequireAreas() const {
  auto areas = OpenAreas();
  // This call must not return, because the next line takes the value out of the result.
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
  return Reported(OpenCompanionFile(), kCompanionFileName);
}

CompanionFile Bbs::RequireCompanions() const {
  auto companions = OpenCompanions();
  if (!companions) CompanionFileMissing(companions.Error());
  return std::move(*companions);
}

Opened<CompanionFile> Bbs::ReplaceCompanions(std::span<const CompanionRecord> records) const {
  return ReplaceCompanionFile(records);
}

CompanionFile Bbs::RebuildCompanions(std::span<const CompanionRecord> records) const {
  protected_.reset();  // MBASES.DAT was rewritten before: other bases, other names
  return RebuildCompanionFile(records);
}

Opened<UserFile> Bbs::OpenUsers() const {
  return Reported(OpenUserFile(DataPath), DataPath + std::string(kUserFileName));
}

UserFile Bbs::RequireUsers() const {
  auto users = OpenUsers();
  if (!users) FatalMissingFile(kUserFileName, DataPath + std::string(kUserFileName));
  return std::move(*users);
}

Opened<MessageHeaderFile> Bbs::OpenHeaders(std::string_view fileName) const {
  return Reported(MessageHeaderFile::Open(MsgPath, fileName),
                  BaseFilePath(fileName, kHeaderExtension));
}

Opened<MessageTextFile> Bbs::OpenTexts(std::string_view fileName) const {
  return Reported(MessageTextFile::Open(MsgPath, fileName), BaseFilePath(fileName, kTextExtension));
}

void Bbs::ReportRefusedFile(std::string_view dosPath, FileFault fault) const {
  switch (fault) {
    case FileFault::Link:
    case FileFault::NotOrdinaryFile:
    case FileFault::DeviceName:
    case FileFault::BadName:
    case FileFault::NotMapped:
      break;
    default:
      return;  // missing or refused by the system: the job says it in its own words
  }
  const std::string text = std::string(dosPath) + " Not Used: " + std::string(FaultText(fault)) +
                           " (" + DescribeHostPath(dosPath) + ")";
  // Each file once a run.
  if (std::find(reported_.begin(), reported_.end(), text) != reported_.end()) return;
  reported_.push_back(text);
  RefuseJob('-', text);
}

std::optional<MsgDirectory> Bbs::OpenMessageDirectory(const std::string& path) const {
  if (path.empty()) return std::nullopt;
  return Reported(MsgDirectory::Open(path), path);
}

std::optional<MsgDirectory> Bbs::OpenNetmail() const {
  return OpenMessageDirectory(NetmailPath.empty() ? std::string()
                                                  : AddTrailingBackslash(NetmailPath));
}

std::optional<MsgDirectory> Bbs::OpenEchomail(const AreaRecord& area) const {
  const std::string path = area.Path().Bytes();
  return OpenMessageDirectory(path.empty() ? std::string() : AddTrailingBackslash(path));
}

std::optional<ScanMarkFile> Bbs::OpenScanMark(MsgDirectory& directory) const {
  return ScanMarkFile::Open(directory);
}

// A scan mark found by a normal search (read-only and archive files, not
// hidden ones) is opened for reading and writing, closed and deleted; one
// that cannot be opened or deleted is a fatal error, as any failed file
// operation after the open.
bool Bbs::RemoveScanMark(std::string_view areaPath, std::source_location where) const {
  const std::string path = ScanMarkPath(areaPath);
  auto dir = Reported(DosDirectory::Open(areaPath), areaPath);
  if (!dir) return false;
  // A what-if run's directory search lists only what is on disk, not the
  // marks the twit filter made in memory a moment ago: an open finds those.
  if (dir->List(kScanMarkFileName, FileAttr::kArchive).empty() &&
      !(WhatIfRun() && dir->OpenFile(kScanMarkFileName, OpenMode::ReadOnly))) {
    return false;
  }
  auto file = dir->OpenFile(kScanMarkFileName, OpenMode::ReadWrite);
  if (!file) {
    throw RunTimeError(file.Error(),
                       "cannot open the scan mark " +
                           FileMessage(path, path, file.Error(), file.Fault(), FileUse::Write),
                       where);
  }
  const FileIdentity identity = file->Identity();
  file->Close();
  if (int failed = dir->Erase(kScanMarkFileName, &identity); failed != 0) {
    throw RunTimeError(
        failed, "cannot delete the scan mark " + FileMessage(path, path, failed, FileUse::Erase),
        where);
  }
  return true;
}

std::string Bbs::NetmailDirectoryPath() const {
  return NetmailPath.empty() ? std::string() : AddTrailingBackslash(NetmailPath);
}

std::string Bbs::AreaFilePath() const {
  return DataPath + std::string(kAreaFileName);
}

std::string Bbs::AreaCopyPath() const {
  return DataPath + std::string(kAreaCopyFileName);
}

std::string Bbs::UserFilePath() const {
  return DataPath + std::string(kUserFileName);
}

std::string Bbs::BaseFilePath(std::string_view fileName, std::string_view extension) const {
  return MessageBasePath(MsgPath, fileName, extension);
}

bool Bbs::BaseExists(std::string_view fileName) const {
  // One of the base's files is enough for the base to count as existing.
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
  if (!IsPlainFileName(from) || !IsPlainFileName(to)) return true;
  auto dir = DosDirectory::Open(MsgPath);
  if (!dir) return true;
  const std::string name = std::string(from) + std::string(ext);
  if (!OpensForWriting(*dir, name)) return true;
  protected_.reset();
  return dir->Rename(name, *dir, std::string(to) + std::string(ext)) == 0;
}

bool Bbs::EraseBaseFile(std::string_view fileName, std::string_view ext) const {
  if (!IsPlainFileName(fileName)) return true;
  auto dir = DosDirectory::Open(MsgPath);
  if (!dir) return true;
  const std::string name = std::string(fileName) + std::string(ext);
  std::optional<FileIdentity> identity = OpensForWriting(*dir, name);
  if (!identity) return true;
  protected_.reset();
  return dir->Erase(name, &*identity) == 0;
}

bool SameBaseName(std::string_view a, std::string_view b) {
  return SameDosName(a, b);
}

// A plain name stays inside the directory it is joined to; one with a separator or a drive colon,
// or "." and "..", could lead elsewhere.
bool IsPlainFileName(std::string_view fileName) {
  return fileName.find_first_of("\\/:") == std::string_view::npos && fileName != "." &&
         fileName != "..";
}

bool Bbs::AreaCopyLeftOver() const {
  return FileExists(AreaCopyPath());
}

ProtectedFiles& Bbs::Protected(bool fresh) const {
  if (fresh || !protected_) {
    const std::string log = settings_ ? settings_->Record().LogFileName().Bytes() : std::string();
    protected_ = std::make_unique<ProtectedFiles>(ProtectedFiles::Gather(*this, log));
  }
  return *protected_;
}

FileCheck Bbs::OutputCheck(bool isLog, std::string_view dosPath) const {
  return [this, isLog, name = std::string(LastDosComponent(dosPath))](const FileFacts& facts) {
    ProtectedFiles& files = Protected(!isLog);
    // A file of the BBS that was not there a moment ago is still the BBS's.
    if (!isLog && files.Named(facts.Directory, name)) return FileFault::BbsFile;
    return files.Check(facts, isLog);
  };
}

FileFault Bbs::CheckOutputFile(std::string_view dosPath) const {
  return CheckFile(dosPath, false);
}

FileFault Bbs::CheckLogFile(std::string_view dosPath) const {
  return CheckFile(dosPath, true);
}

namespace {

// What the name alone tells, before anything is opened.
FileFault NameRefusal(std::string_view dosPath) {
  if (dosPath.empty()) return FileFault::BadName;
  if (LooksLikeHostPath(dosPath)) return FileFault::HostPath;
  std::string_view last = LastDosComponent(dosPath);
  if (FileFault fault = NameFault(last); fault != FileFault::None) return fault;
  if (ProtectedByName(last)) return FileFault::BbsFile;
  return FileFault::None;
}

}  // namespace

FileFault Bbs::CheckFile(std::string_view dosPath, bool isLog) const {
  if (FileFault fault = NameRefusal(dosPath); fault != FileFault::None) return fault;
  std::string name;
  auto dir = DosDirectory::OpenParent(dosPath, &name);
  // A file whose directory does not exist cannot be created at all; the
  // job's own create reports that.
  if (!dir) return dir.Fault() == FileFault::NotFound ? FileFault::None : dir.Fault();
  auto file = dir->OpenFile(name, OpenMode::ReadOnly, OutputCheck(isLog, dosPath));
  if (file) {
    file->Close();
    return FileFault::None;
  }
  if (file.Fault() == FileFault::NotFound) {
    // Not there yet: only the directory it would be made in can refuse it.
    FileFacts facts;
    facts.Directory = dir->Identity();
    ProtectedFiles& files = Protected(true);
    if (files.Named(facts.Directory, name)) return FileFault::BbsFile;
    return files.Check(facts, isLog);
  }
  return file.Fault() == FileFault::Denied ? FileFault::None : file.Fault();
}

Opened<TextWriter> Bbs::CreateReport(std::string_view dosPath) const {
  if (FileFault fault = NameRefusal(dosPath); fault != FileFault::None) {
    return Opened<TextWriter>::Failed(DosError::kAccessDenied, fault);
  }
  AtTestSeam("report-checked");
  return TextWriter::Create(dosPath, OutputCheck(false, dosPath));
}

FileFault Bbs::CheckOpenedLog(std::string_view name, const FileFacts& facts) const {
  if (FileFault fault = NameRefusal(name);
      fault != FileFault::None && fault != FileFault::HostPath) {
    return fault;
  }
  return Protected(false).Check(facts, true);
}

SweepCheck Bbs::CheckAreaDirectory(std::string_view path) const {
  std::string dir = StripTrailingBackslash(path);
  if (IsDriveOnly(dir)) return {false, "Drive Root"};
  auto held = DosDirectory::Open(dir);
  if (!held) {
    switch (held.Fault()) {
      case FileFault::Link:
        return {false, "Symbolic Link"};
      case FileFault::NotMapped:
        return {false, "Drive Not Mapped"};
      case FileFault::DeviceName:
      case FileFault::BadName:
        return {false, "Not A Directory Name"};
      default:
        return {};  // no such directory: nothing to sweep
    }
  }
  const FileIdentity identity = held->Identity();
  auto same = [&](std::string_view other) { return DirectoryIdentity(other) == identity; };
  if (same(DriveRootOf(dir))) return {false, "Drive Root"};
  if (same("")) return {false, "BBS Main Directory"};
  if (same(DataPath)) return {false, "Data Directory"};
  if (same(MsgPath)) return {false, "Message Base Directory"};
  if (!NetmailPath.empty() && same(NetmailPath)) return {false, "Netmail Directory"};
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
  // directory, never a pattern in the directory above. The directory is
  // held from here on: every erase is made in it, whatever its name leads
  // to by now.
  const std::string dir = StripTrailingBackslash(path);
  std::string name;
  auto parent = DosDirectory::OpenParent(dir, &name);
  auto held = parent ? parent->Enter(name) : DosDirectory::Open(dir);
  if (!held) return result;
  AtTestSeam("sweep-checked");
  for (const DirEntry& entry : held->List("*.*", 0)) {
    if (!EraseIfOpens(*held, entry.Name, NameMatch::AsListed)) result.Refused.push_back(entry.Name);
  }
  // A directory that still holds hidden files or subdirectories stays.
  if (parent && parent->RemoveSubdirectory(name, held->Identity()) == 0) {
    LogEntry('!', "Removed " + dir);
  }
  return result;
}

std::vector<std::string> Bbs::RemoveBaseFiles(std::string_view fileName) const {
  std::vector<std::string> refused;
  if (!IsPlainFileName(fileName)) return refused;
  auto dir = DosDirectory::Open(MsgPath);
  if (!dir) return refused;
  protected_.reset();
  for (std::string_view ext : kBaseExtensions) {
    std::string name = std::string(fileName) + std::string(ext);
    if (!EraseIfOpens(*dir, name, NameMatch::AnyCase)) refused.push_back(name);
  }
  return refused;
}

std::string Bbs::AreaDirectory(std::string_view path) const {
  std::string dir = StripTrailingBackslash(path);
  if (IsDriveOnly(dir)) dir = DriveRootOf(dir);
  std::optional<FileIdentity> identity = DirectoryIdentity(dir);
  return identity ? IdentityText(*identity) : std::string();
}
