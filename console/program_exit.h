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
// the DOS path is the one that was opened. Standard error (once the screen is
// gone) and the log keep one line more: why the file could not be opened,
// the host path tried, the drive mapping and, for the files a sysop can
// make, how to make them.
[[noreturn]] void FatalMissingFile(std::string_view name, std::string_view dosPath);

// Why a file the program reads and writes could not be opened and where it
// was looked for, for a message in one line (console/file_message.h).
std::string MissingFileDetail(std::string_view dosPath);
