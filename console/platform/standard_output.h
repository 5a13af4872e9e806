// Standard output outside the screen and its transcript: the one line that
// --version prints before the platform has started.
#pragma once

#include <string_view>

// Writes the line and a line end, and flushes them.
void WriteOutputLine(std::string_view line);
