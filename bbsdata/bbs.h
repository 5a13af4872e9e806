// The BBS as this program's jobs meet it: the directories RENEGADE.DAT names
// and the files of the BBS and of this program in them. The rules about
// those files live here once: which files a report may never replace, which
// directory a delete may sweep, and whether MBASES.DAT may be worked on.
// Made from the run's context and lives no longer than it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "bbsdata/bbs_context.h"

// The private mail base: EMAIL.HDR and EMAIL.DAT in the message-base
// directory, with no AreaRecord of its own.
inline constexpr std::string_view kPrivateMailBase = "EMAIL";

// Whether two base names (an area's FileName) name the same message base
// files, compared as DOS compares file names.
bool SameBaseName(std::string_view a, std::string_view b);
// A base name that stays inside the message-base directory: no drive, no
// directory part.
bool IsPlainFileName(std::string_view fileName);

// Why a report may not be written under a name; None when it may.
enum class OutputRefusal { None, BbsFile, NotOrdinaryFile };

struct SweepCheck {
  bool Sweep = false;  // the directory exists and may be swept
  std::string Reason;  // why a directory that exists is kept; empty otherwise
};

struct SweepResult {
  std::string KeptReason;            // the directory was kept whole, and why
  std::vector<std::string> Refused;  // names the system would not erase
};

class Bbs {
 public:
  explicit Bbs(const BbsContext& context) : context_(context) {}

  // MBASES.DA1 is still in the data directory: a delete of tagged areas was
  // cut short and it may hold the only complete list of areas, so nothing
  // may read or rebuild MBASES.DAT until the sysop has dealt with it.
  bool AreaCopyLeftOver() const;

  // Whether a report (the area listing, the bulletin) may replace the file
  // the DOS path names. Never the BBS's own data or this program's files:
  // RENEGADE.DAT, STRING.DAT, SCHEME.DAT, MBASES.DAT and its copy, USERS.DAT,
  // TWITS.DAT, TARNBEK.DAT, the activity log, the base files of every area
  // and of EMAIL, nor any file named like *.MSG, TARNBEK.SCN, AREAS.BBS or
  // TARNBEK.DOC; and never anything but an ordinary file. The comparison is
  // by where the names lead on the host, so case, "..", and links do not
  // get past it.
  OutputRefusal CheckOutputFile(std::string_view dosPath) const;
  // The same rule for a new activity log name, which may name the log that
  // is kept now (the sysop typing its name again).
  OutputRefusal CheckLogFile(std::string_view dosPath) const;
  bool IsProtectedFile(std::string_view dosPath) const {
    return CheckOutputFile(dosPath) == OutputRefusal::BbsFile;
  }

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
  // The canonical host directory an area's Path names, or "" when it names
  // no directory: two areas share a directory when these agree.
  std::string AreaDirectory(std::string_view path) const;

 private:
  OutputRefusal CheckFile(std::string_view dosPath, bool logMayStay) const;

  const BbsContext& context_;
};
