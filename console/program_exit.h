// Ends the run from anywhere through the exit sequence's normal branch, with
// the given exit level: a missing required file, a refused command line. The
// shell's entry point catches it and runs the exit sequence.
#pragma once

#include <cstdint>
#include <string_view>

struct ProgramExit {
  uint8_t Level;
};

// "Invalid OR Missing <name>..." on screen and in the log, then the run ends
// with exit level 1. The name is the bare file name, without its directory.
[[noreturn]] void FatalMissingFile(std::string_view name);
