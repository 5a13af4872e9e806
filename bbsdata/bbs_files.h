// Inside bbsdata: the openers of the BBS's record files by place. The Bbs
// (bbs.h) is the one opener of the BBS's files for the jobs, and the place
// where the rules about them live; these are what it opens them with, and
// what the tools and tests that build a BBS use. No job includes this.
#pragma once

#include <string_view>

#include "bbsdata/area_record.h"
#include "bbsdata/companion_record.h"
#include "bbsdata/user_record.h"

// MBASES.DAT in the data directory.
Opened<AreaFile> OpenAreaFile(std::string_view dataPath);
// Empties (or makes) MBASES.DAT, for rewriting it without dropped areas.
AreaFile CreateAreaFile(std::string_view dataPath);
// TARNBEK.DAT in the current directory (the BBS main directory).
Opened<CompanionFile> OpenCompanionFile();
// Empties (or makes) TARNBEK.DAT for a rebuild.
CompanionFile CreateCompanionFile();
// USERS.DAT in the data directory; never created by this program.
Opened<UserFile> OpenUserFile(std::string_view dataPath);
