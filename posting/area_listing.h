// The message area listing: a plain text file naming every message area in
// MBASES.DAT order, optionally with its base type and, for echomail areas,
// its network address, for the sysop to publish as a bulletin.
#pragma once

#include <string>

#include "bbsdata/area_record.h"
#include "bbsdata/bbs.h"
#include "console/model/date_time.h"

class TextWriter;

struct AreaListingOptions {
  bool BaseType = false;
  bool Addresses = false;
};

// One area's entry with its CR LF line ends, as the two answers shape it.
std::string AreaListingEntry(const AreaRecord& area, const SystemConfig& config,
                             AreaListingOptions options);
// The header: an empty line, a rule, the centred title, the date.
void WriteAreaListingHeader(TextWriter& file, const DosDateTime& date);
// The closing rule and the total, without a final line end.
void WriteAreaListingTotal(TextWriter& file, uint32_t count);

enum class AreaListingOutcome { Written, Cancelled, Refused, AreaFileMissing };
// The menu job: asks for the file name and the two options, writes the
// file. An empty file name does nothing; a file of the BBS (or anything not
// an ordinary file) is refused with a notice before anything is written.
// When MBASES.DAT cannot be opened the output file is left empty and the
// caller ends the program.
AreaListingOutcome RunAreaListing(Bbs& bbs);
