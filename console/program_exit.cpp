/*
 * Reports a missing required file in three places, then ends the run by throwing ProgramExit. The
 * detailed reason, with the path looked up and any advice, goes to Diagnose first; the screen and
 * the log get shorter texts with the bare name.
 */
#include "console/program_exit.h"

#include <string>

#include "console/activity_log.h"
#include "console/crt.h"
#include "console/pipe_output.h"
#include "console/platform/dos_files.h"
#include "console/platform/error_output.h"

namespace {

// What to do about a missing file that is not simply misplaced.
std::string_view HowToMake(std::string_view name) {
  if (name == "RENEGADE.DAT") {
    return "start tarnbek in the BBS main directory, the one that holds RENEGADE.DAT";
  }
  if (name == "TARNBEK.DAT") {
    return "run tarnbek without switches in the BBS main directory and enter the Multiple "
           "Message Base Editor once: it builds TARNBEK.DAT from MBASES.DAT";
  }
  // Empty means no advice, and the caller then adds none. The match is exact, case included.
  return {};
}

}  // namespace

std::string MissingFileDetail(std::string_view dosPath) {
  return DescribeHostPath(dosPath);
}

void FatalMissingFile(std::string_view name, std::string_view dosPath) {
  std::string reason = std::string(name) + " Invalid OR Missing: " + MissingFileDetail(dosPath);
  if (std::string_view how = HowToMake(name); !how.empty()) reason += "; " + std::string(how);
  Diagnose(reason);
  WritePipedLine("|07Invalid OR Missing " + std::string(name) + "...");
  WriteLineEnd();
  WritePipedLine("Make CERTAIN all files are in their proper directories and that the");
  WritePipedLine("Program is being run from your MAIN BBS DIRECTORY.");
  LogEntry('-', "File " + std::string(name) + " Invalid OR Missing...");
  // Throwing instead of exiting here lets destructors run on the way up to the catcher.
  throw ProgramExit{1};
}
