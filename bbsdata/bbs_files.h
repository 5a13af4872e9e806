// Inside bbsdata: the openers of the BBS's record files by place. The Bbs
// (bbs.h) is the one opener of the BBS's files for the jobs, and the place
// where the rules about them live; these are what it opens them with, and
// what the tools and tests that build a BBS use. No job includes this.
#pragma once

#include <span>
#include <string_view>

#include "bbsdata/area_record.h"
#include "bbsdata/companion_record.h"
#include "bbsdata/user_record.h"

// MBASES.DAT in the data directory.
Opened<AreaFile> OpenAreaFile(std::string_view dataPath);
// TARNBEK.DAT in the current directory (the BBS main directory).
Opened<CompanionFile> OpenCompanionFile();
// TARNBEK.DAT for a job that cannot do without it (/D): missing, the run
// ends telling the sysop to enter the editor, which makes it; there but not
// writable, the run ends saying whose it is and what to do instead.
[[noreturn]] void CompanionFileMissing(int error);
// Empties (or makes) TARNBEK.DAT, for the tools and tests that build one.
CompanionFile CreateCompanionFile();
// A rebuild: TARNBEK.DAT written whole with these records into a temporary
// file beside it, which then takes its name, so that a /D on another node
// reads the old file or the new one, never half of one; then opened. A
// TARNBEK.DAT this run may not write (DosError 5) is left as it was and
// nothing is opened; a full disk is a run-time error, the old file intact.
Opened<CompanionFile> ReplaceCompanionFile(std::span<const CompanionRecord> records);
// The same for a rebuild that must not stop half way (MBASES.DAT has been
// rewritten already): a refusal is a run-time error too.
CompanionFile RebuildCompanionFile(std::span<const CompanionRecord> records);
// USERS.DAT in the data directory; never created by this program.
Opened<UserFile> OpenUserFile(std::string_view dataPath);
