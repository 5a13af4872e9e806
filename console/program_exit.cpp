#include "console/program_exit.h"

#include <string>

#include "console/activity_log.h"
#include "console/crt.h"
#include "console/file_message.h"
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
  return FileTroubleText(dosPath, 0, FileUse::Write);
}

void FatalMissingFile(std::string_view name, std::string_view dosPath) {
  const std::string why = MissingFileDetail(dosPath);
  std::string reason = std::string(name) + " Invalid OR Missing: " + why;
  // How to make a file helps only where there is none.
  if (std::string_view how = HowToMake(name); !how.empty() && why.starts_with("not found")) {
    reason += "; " + std::string(how);
  }
  Diagnose(reason);
  WritePipedLine("|07Invalid OR Missing " + std::string(name) + "...");
  WriteLineEnd();
  WritePipedLine("Make CERTAIN all files are in their proper directories and that the");
  WritePipedLine("Program is being run from your MAIN BBS DIRECTORY.");
  // The log keeps why, as standard error does, before its fixed line.
  LogEntry('-', reason);
  LogEntry('-', "File " + std::string(name) + " Invalid OR Missing...");
  throw ProgramExit{1};
}
