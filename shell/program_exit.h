// Ends the run from anywhere through the exit sequence's normal branch, with
// the given exit level (a missing required file, a refused command line).
#pragma once

#include <cstdint>
#include <string_view>

struct ProgramExit {
  uint8_t Level;
};

// "Invalid OR Missing <name>..." on screen and in the log, then exit level 1.
[[noreturn]] void FatalMissingFile(std::string_view name);
