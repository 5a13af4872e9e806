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

// A comment (";" first) or a line with no non-blank character.
bool IsAreasBbsFiller(std::string_view line);
// The path (the first word) and the tag (the second) of an area line; only
// the blank separates words, a tab is part of one. Nothing when the line
// holds no tag (an empty line, or a path alone).
std::optional<AreasBbsLine> ParseAreasBbsLine(std::string_view line);

// Imports the named AREAS.BBS file. A missing MBASES.DAT or AREAS.BBS is
// reported for two seconds and nothing changes.
void ImportAreasBbs(Bbs& context, std::string_view fileName);
