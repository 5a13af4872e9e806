#include "console/program_exit.h"

#include <string>

#include "console/activity_log.h"
#include "console/crt.h"
#include "console/pipe_output.h"

void FatalMissingFile(std::string_view name) {
  WritePipedLine("|07Invalid OR Missing " + std::string(name) + "...");
  WriteLineEnd();
  WritePipedLine("Make CERTAIN all files are in their proper directories and that the");
  WritePipedLine("Program is being run from your MAIN BBS DIRECTORY.");
  LogEntry('-', "File " + std::string(name) + " Invalid OR Missing...");
  throw ProgramExit{1};
}
