// TARNBEK: maintenance of a Renegade BBS's message areas.
#include <string>
#include <vector>

#include "console/platform/drive_map.h"
#include "console/platform/error_output.h"
#include "console/platform/platform.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
  std::vector<std::string> parameters(argv + 1, argv + argc);
  ResetDriveMap();
  StartPlatform();
  int level = RunTarnbek(parameters);
  StopPlatform();
  PrintDiagnostics("tarnbek");
  return level;
}
