// The activity bulletin: a five-line text file for the BBS's callers, written
// by the nightly event after the echomail transfer. It gives the moment it
// was written as the time of the last transfer, and the number of messages
// on the system.
#pragma once

#include <cstdint>
#include <string_view>

#include "bbsdata/bbs.h"
#include "console/model/date_time.h"

class TextWriter;

// Counts the headers of every area whose header file opens, showing each
// area's name in the current window as it is counted, then writes the
// bulletin under the given name, replacing an older one. Without MBASES.DAT
// the sysop is told and the bulletin stays empty. A name that leads to a
// file of the BBS, or to anything not an ordinary file, is a refused job:
// nothing is written.
void WriteActivityBulletin(Bbs& bbs, std::string_view fileName);

// The five lines of the bulletin, each ended by CR LF: a rule, the moment,
// an empty line, the message count, the rule again.
void WriteBulletinText(TextWriter& file, const DosDateTime& when, uint64_t messages);
