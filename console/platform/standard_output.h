// Standard output outside the screen and its transcript: what --version and
// --help print before the platform has started.
#pragma once

#include <string_view>

// Writes the text as it is, and flushes it.
void WriteOutputText(std::string_view text);
// Writes the line and a line end, and flushes them.
void WriteOutputLine(std::string_view line);
