// TARNBEK: maintenance of a Renegade BBS's message areas.
#include <cstdio>
#include <string>
#include <vector>

#include "console/platform/dos_files.h"
#include "console/platform/platform.h"
#include "shell/diagnostics.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
  std::vector<std::string> parameters(argv + 1, argv + argc);
  ResetDriveMap();
  StartPlatform();
  int level = RunTarnbek(parameters);
  StopPlatform();
  for (const std::string& message : TakeDiagnostics()) {
    std::fprintf(stderr, "tarnbek: %s\n", message.c_str());
  }
  return level;
}
