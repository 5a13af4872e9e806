// The BBS as this program's jobs meet it: the directories RENEGADE.DAT names
// and the files of the BBS and of this program in them, each opened here by
// its role. The rules about those files live here once: which files a report
// may never replace, which directory a delete may sweep, and whether
// MBASES.DAT may be worked on. The shell makes one at start-up and hands it
// to every job; no job builds a path of the BBS itself.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <source_location>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "bbsdata/area_record.h"
#include "bbsdata/bbs_context.h"
#include "bbsdata/companion_record.h"
#include "bbsdata/message_base.h"
#include "bbsdata/msg_file_header.h"
#include "bbsdata/scan_mark.h"
#include "bbsdata/settings_record.h"
#include "bbsdata/undo_journal.h"
#include "bbsdata/user_record.h"

class TextWriter;
struct ProtectedFiles;

// The private mail base: EMAIL.HDR and EMAIL.DAT in the message-base
// directory, with no AreaRecord of its own.
inline constexpr std::string_view kPrivateMailBase = "EMAIL";

// Whether two base names (an area's FileName) name the same message base
// files, compared as DOS compares file names.
bool SameBaseName(std::string_view a, std::string_view b);
// A base name that stays inside the message-base directory: no drive, no
// directory part.
bool IsPlainFileName(std::string_view fileName);

struct SweepCheck {
  bool Sweep = false;  // the directory exists and may be swept
  std::string Reason;  // why a directory that exists is kept; empty otherwise
};

struct SweepResult {
  std::string KeptReason;            // the directory was kept whole, and why
  std::vector<std::string> Refused;  // names the system would not erase
};

// The directories and configuration (BbsContext) are the Bbs's own data: the
// jobs see the configuration, the colours and the SHARE state, never the
// paths.
class Bbs : protected BbsContext {
 public:
  explicit Bbs(BbsContext data, std::optional<SettingsFile> settings = std::nullopt);
  // One object per run: the jobs share it, never copy it.
  Bbs(Bbs&&) noexcept;
  Bbs& operator=(Bbs&&) noexcept;
  Bbs(const Bbs&) = delete;
  Bbs& operator=(const Bbs&) = delete;
  ~Bbs();

  // The BBS in the current directory: RENEGADE.DAT, then STRING.DAT in the
  // data directory (read to check it is there), then TWITS.DAT loaded (made
  // when missing). A missing configuration file ends the run
  // (FatalMissingFile). SCHEME.DAT follows with ReadScheme, after the log
  // has its start-up lines.
  static Bbs Open(bool shareLoaded);
  // SCHEME.DAT, read and kept open until Close; missing, the run ends.
  void ReadScheme();
  // Closes SCHEME.DAT and TWITS.DAT.
  void Close();

  using BbsContext::Config;
  using BbsContext::Scheme;
  using BbsContext::ShareLoaded;

  // TWITS.DAT, open for the whole run; asking a Bbs made without it is a
  // fault of the program (std::logic_error).
  SettingsFile& Settings();
  const SettingsFile& Settings() const;

  // TARNBEK.UND, the journal of what this run's marking jobs change, in the
  // main directory (undo_journal.h).
  UndoJournal& Journal() const { return *journal_; }

  // Each file by its role. Open... gives nothing when the file cannot be
  // opened, so the job can report it in its own words; Require... ends the
  // run as a missing required file does (FatalMissingFile). A failed open
  // carries its DOS error (Opened::Error).
  Opened<AreaFile> OpenAreas() const;
  AreaFile RequireAreas() const;
  // What RequireAreas does when MBASES.DAT is missing, for a job that must
  // do something first.
  [[noreturn]] void AreaFileMissing() const;
  // MBASES.DA1, the copy a delete of tagged areas keeps while it rebuilds
  // MBASES.DAT: written whole with these records beside its name, flushed,
  // and only then named, so that it is either absent or complete. False,
  // with nothing written, when a copy is there already (a delete on another
  // node, or one cut short). One that cannot be written (a full disk, a
  // read-only data directory) is a run-time error and leaves none.
  bool WriteAreaCopy(std::span<const AreaRecord> areas) const;
  Opened<AreaFile> OpenAreaCopy() const;
  // Erases MBASES.DA1; the DOS error, 0 when it is gone.
  int EraseAreaCopy() const;
  Opened<CompanionFile> OpenCompanions() const;
  CompanionFile RequireCompanions() const;
  // TARNBEK.DAT rebuilt whole from these records (see ReplaceCompanionFile).
  Opened<CompanionFile> ReplaceCompanions(std::span<const CompanionRecord> records) const;
  CompanionFile RebuildCompanions(std::span<const CompanionRecord> records) const;
  Opened<UserFile> OpenUsers() const;
  UserFile RequireUsers() const;
  // An area's base (its FileName; kPrivateMailBase for private mail).
  Opened<MessageHeaderFile> OpenHeaders(std::string_view fileName) const;
  Opened<MessageTextFile> OpenTexts(std::string_view fileName) const;
  // The netmail *.MSG directory, and an echomail area's (its Path), opened
  // and listed: nothing when none is set or it does not exist. A directory
  // that is reached through a link, or lies on a drive that is not mapped,
  // is not opened: the refusal is reported (exit level 2).
  std::optional<MsgDirectory> OpenNetmail() const;
  std::optional<MsgDirectory> OpenEchomail(const AreaRecord& area) const;
  // The scan mark of an opened echomail directory (see ScanMarkFile::Open).
  std::optional<ScanMarkFile> OpenScanMark(MsgDirectory& directory) const;
  // Deletes the scan mark of an area's *.MSG directory when a normal search
  // finds it; one that cannot be opened or deleted is a run-time error.
  // Whether there was one to delete.
  bool RemoveScanMark(std::string_view areaPath,
                      std::source_location where = std::source_location::current()) const;
  // Where a file of the BBS is, for a message to the sysop.
  std::string AreaFilePath() const;
  // The netmail *.MSG directory as RENEGADE.DAT names it, "" when none is.
  std::string NetmailDirectoryPath() const;
  std::string AreaCopyPath() const;
  std::string UserFilePath() const;
  std::string BaseFilePath(std::string_view fileName, std::string_view extension) const;

  // Renames a base's files from one FileName to another, or erases them,
  // for the editor after a FileName change (nothing is logged; a delete of
  // tagged areas uses RemoveBaseFiles). Each extension in turn
  // (kBaseExtensions); a file that is missing or will not open for reading
  // and writing is passed over, and `refused` hears of each one that opened
  // but that the system would not rename or erase.
  template <class Refused>
  void RenameBase(std::string_view from, std::string_view to, Refused refused) const {
    for (std::string_view ext : kBaseExtensions) {
      if (!RenameBaseFile(from, to, ext)) refused(std::string(from) + std::string(ext));
    }
  }
  template <class Refused>
  void EraseBase(std::string_view fileName, Refused refused) const {
    for (std::string_view ext : kBaseExtensions) {
      if (!EraseBaseFile(fileName, ext)) refused(std::string(fileName) + std::string(ext));
    }
  }
  // Whether any file of the base exists.
  bool BaseExists(std::string_view fileName) const;

  // Makes an area's *.MSG directory (its Path, with or without the
  // backslash); Exists when a directory or file of that name is there.
  enum class MadeDirectory { Made, Exists, Failed };
  MadeDirectory MakeAreaDirectory(std::string_view path) const;

  // MBASES.DA1 is still in the data directory: a delete of tagged areas was
  // cut short and it may hold the only complete list of areas, so nothing
  // may read or rebuild MBASES.DAT until the sysop has dealt with it.
  bool AreaCopyLeftOver() const;

  // Whether a report (the area listing, the bulletin) may replace the file
  // the DOS path names, as far as can be told before it is made: never a
  // file of the BBS or of this program (RENEGADE.DAT, STRING.DAT,
  // SCHEME.DAT, MBASES.DAT and its copy, USERS.DAT, TWITS.DAT, TARNBEK.DAT,
  // the activity log, the base files of every area and of EMAIL, every
  // scan mark, any file named like *.MSG, TARNBEK.SCN, AREAS.BBS or
  // TARNBEK.DOC), compared by identity, so that a hard link, a second
  // drive mapping or a bind mount does not get past it; never a file in the
  // data, message-base, netmail or an echomail directory; never a link,
  // anything but an ordinary file, a device name, a name ending in a dot or
  // a blank, or a host path typed for a DOS name. FileFault::None when it may.
  FileFault CheckOutputFile(std::string_view dosPath) const;
  // Makes the report: the same checks, made again on the descriptor the
  // create opened, before it is emptied. A refused file is never touched.
  Opened<TextWriter> CreateReport(std::string_view dosPath) const;
  // The same rules for a new activity log name, which may name the log that
  // is kept now (the sysop typing its name again).
  FileFault CheckLogFile(std::string_view dosPath) const;
  // The check the activity log makes on every open of the log: the file
  // opened under `name` (facts) may be appended to.
  FileFault CheckOpenedLog(std::string_view name, const FileFacts& facts) const;

  // Whether an area's directory may be swept. An area's Path is the sysop's
  // text, and a damaged or careless one can name a directory that holds far
  // more than the area's messages (an empty path edited to "\" is the drive
  // root). So a directory is kept when it is a drive root, the BBS main
  // directory, or the data, message-base or netmail directory, when it lies
  // outside its drive's root on the host, and when any component from the
  // drive's root down is a symbolic link.
  SweepCheck CheckAreaDirectory(std::string_view path) const;
  // Erases the ordinary files of an area's directory (entries that are
  // links are passed over), then removes the directory, each logged
  // "Removed "; a kept directory is logged "Skipped Files In ".
  SweepResult SweepAreaDirectory(std::string_view path) const;
  // MsgPath + fileName + ".HDR", ".DAT", ".SCN": each that opens for reading
  // and writing is erased and logged "Removed ". Returns the names the
  // system would not erase. A name with a directory part erases nothing.
  std::vector<std::string> RemoveBaseFiles(std::string_view fileName) const;
  // Which directory an area's Path names (its identity as text), or "" when
  // it names no directory: two areas share a directory when these agree.
  std::string AreaDirectory(std::string_view path) const;

 private:
  FileFault CheckFile(std::string_view dosPath, bool isLog) const;
  FileCheck OutputCheck(bool isLog, std::string_view dosPath) const;
  ProtectedFiles& Protected(bool fresh) const;
  // A file of the BBS refused by the file layer (a link, a device name, a
  // drive not mapped ...): said once, on standard error and in the log, and
  // the run ends with exit level 2.
  template <class T>
  Opened<T> Reported(Opened<T> opened, std::string_view dosPath) const {
    if (!opened) ReportRefusedFile(dosPath, opened.Fault());
    return opened;
  }
  void ReportRefusedFile(std::string_view dosPath, FileFault fault) const;
  std::optional<MsgDirectory> OpenMessageDirectory(const std::string& path) const;
  bool RenameBaseFile(std::string_view from, std::string_view to, std::string_view ext) const;
  bool EraseBaseFile(std::string_view fileName, std::string_view ext) const;

  std::optional<SettingsFile> settings_;
  std::unique_ptr<DosFile> schemeFile_;  // SCHEME.DAT, open until Close
  // The log's check runs for every line: the identities are gathered once,
  // and again after this program changes MBASES.DAT or a base's files.
  mutable std::unique_ptr<ProtectedFiles> protected_;
  mutable std::vector<std::string> reported_;  // the refused files said so far
  std::unique_ptr<UndoJournal> journal_ = std::make_unique<UndoJournal>();
};
