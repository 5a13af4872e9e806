// Ends the run from anywhere through the exit sequence's normal branch, with
// the given exit level: a missing required file, a refused command line. The
// shell's entry point catches it and runs the exit sequence.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct ProgramExit {
  uint8_t Level;
};

// "Invalid OR Missing <name>..." on screen and in the log, then the run ends
// with exit level 1. The name is the bare file name, without its directory;
// the DOS path is the one that was opened. Once the screen is gone, standard
// error keeps one line with the host path tried, the drive mapping and, for
// the files a sysop can make, how to make them.
[[noreturn]] void FatalMissingFile(std::string_view name, std::string_view dosPath);

// Where a missing file was looked for, for a message in one line (see
// DescribeHostPath).
std::string MissingFileDetail(std::string_view dosPath);
