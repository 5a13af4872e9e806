// Inside bbsdata: the files and directories of the BBS by what they are, not
// by what they are called. A report or the log is refused when the file an
// open reached is one of them (a hard link, a second drive mapping, a bind
// mount, a name in another case all lead to the same identity), or when it
// lies in one of the directories that hold the BBS's data, which also keeps
// the files of the BBS that this program does not know by name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "bbsdata/bbs_context.h"
#include "console/platform/dos_files.h"

struct ProtectedFiles {
  std::vector<FileIdentity> Files;        // by identity
  std::vector<FileIdentity> Directories;  // no report is written inside them
  // Each file of the BBS by its directory and name, there or not yet: a
  // report is never made under one of these names either.
  std::vector<std::pair<FileIdentity, std::string>> Names;
  FileIdentity Log;                             // the activity log, when it exists
  std::vector<std::string> MessageDirectories;  // DOS paths: netmail and echomail
  bool HasMessages = false;                     // Messages below is built
  std::vector<FileIdentity>
      Messages;  // every *.MSG and scan mark there, built for a file of many names

  // The identities as the disk holds them now: the configuration and data
  // files, TWITS.DAT, TARNBEK.DAT, the log (logName), every area's and
  // EMAIL's base files, and the data, message-base, netmail and echomail
  // directories; each echomail directory's scan mark by name (its identity
  // is looked for with the *.MSG files, for a file of several names).
  static ProtectedFiles Gather(const BbsContext& bbs, std::string_view logName);

  // Whether an output (a report, or the log when isLog) may be the file the
  // open found: BbsFile, BbsDirectory, or FileFault::None.
  FileFault Check(const FileFacts& facts, bool isLog);
  // Whether a file not there yet, of that name in that directory, would be
  // one of the BBS's.
  bool Named(const FileIdentity& directory, std::string_view name) const;
};

// Files of the BBS and of this program whatever directory they are in: any
// *.MSG, TARNBEK.SCN, AREAS.BBS, TARNBEK.DOC.
bool ProtectedByName(std::string_view name);
