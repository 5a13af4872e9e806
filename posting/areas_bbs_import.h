// The AREAS.BBS import: the echomail area list of a FidoNet-style mail
// program copied into MBASES.DAT's placeholder areas (file name "NEWBOARD"),
// one area line per placeholder in file order. Only the area's name, file
// name and path change; every other field of the placeholder stays.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "bbsdata/bbs.h"

struct AreasBbsLine {
  std::string Path;  // at most 40, ending in a separator unless empty
  std::string Tag;   // at most 40
};

// The path (the first word) and the tag (the second) of an area line;
// blanks and tabs separate words. Nothing when the line holds no tag (an
// empty line, or a path alone).
std::optional<AreasBbsLine> ParseAreasBbsLine(std::string_view line);
// Whether the line has the form of an area line: a path (a word that holds
// "\", "/" or a drive's ":", at the start of the line), then a tag; a
// comment never has it, whatever follows its ";". The
// first line that is neither empty nor a comment is the default origin
// unless it has this form.
bool HasAreaLineForm(std::string_view line);

// Imports the named AREAS.BBS file. Each line not imported is logged with
// its line number and why (a comment, the origin line, no tag, no
// placeholder left), and a notice says how many lines were imported and how
// many passed over. A missing MBASES.DAT or AREAS.BBS is reported for two
// seconds and nothing changes.
void ImportAreasBbs(Bbs& bbs, std::string_view fileName);
