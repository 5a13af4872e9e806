// TARNBEK: maintenance of a Renegade BBS's message areas.
#include <string>
#include <vector>

#include "console/platform/drive_map.h"
#include "console/platform/error_output.h"
#include "console/platform/platform.h"
#include "console/platform/standard_output.h"
#include "console/platform/stop_request.h"
#include "console/version.h"
#include "shell/command_line.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
  std::vector<std::string> parameters(argv + 1, argv + argc);
  // Before anything else: this works from any directory and reads no file.
  if (AsksForVersion(parameters)) {
    WriteOutputLine("tarnbek " + std::string(kTarnbekVersion));
    return 0;
  }
  ResetDriveMap();
  AcceptStopRequests();
  StartPlatform();
  int level = RunTarnbek(parameters);
  StopPlatform();
  PrintDiagnostics("tarnbek");
  return level;
}
