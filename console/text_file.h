// The DOS text files the jobs read and write: reports and bulletins the sysop
// names, AREAS.BBS, the text of a post (TextReader, TextWriter).
#pragma once

#include <source_location>
#include <string_view>

#include "console/platform/text_files.h"

// Creates (or empties) a text file to write; one that cannot be made is a
// run-time error, reported at the caller's place.
TextWriter CreateTextFile(std::string_view dosPath,
                          std::source_location where = std::source_location::current());
