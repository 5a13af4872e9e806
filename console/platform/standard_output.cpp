/*
 * Text goes out by its length and is flushed at once, so embedded NULs survive.
 */
#include "console/platform/standard_output.h"

#include <cstdio>
#include <string>

void WriteOutputText(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

void WriteOutputLine(std::string_view line) {
  WriteOutputText(std::string(line) + "\n");
}
