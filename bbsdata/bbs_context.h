// The data of a Bbs (bbsdata/bbs.h): the BBS's directories and
// configuration read at start-up.
#pragma once

#include <string>

#include "bbsdata/colour_scheme.h"
#include "bbsdata/system_config.h"

struct BbsContext {
  std::string DataPath;     // MBASES.DAT, USERS.DAT, SCHEME.DAT, STRING.DAT
  std::string MsgPath;      // each area's .HDR, .DAT and .SCN; EMAIL.HDR and EMAIL.DAT
  std::string NetmailPath;  // netmail *.MSG files
  bool ShareLoaded = true;  // every open shares as "deny none" (dos_system.h)
  SystemConfig Config;
  ColourScheme Scheme;
};
