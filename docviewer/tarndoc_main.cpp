// TARNDOC: shows the manual TARNBEK.DOC. Takes no arguments but --version
// (which only prints the version) and ends with exit code 0 in every case.
#include <string>
#include <string_view>

#include "console/platform/drive_map.h"
#include "console/platform/error_output.h"
#include "console/platform/platform.h"
#include "console/platform/standard_output.h"
#include "console/version.h"
#include "docviewer/tarndoc.h"

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--version") {
      WriteOutputLine("tarndoc " + std::string(kTarndocVersion));
      return 0;
    }
  }
  ResetDriveMap();
  StartPlatform();
  RunTarndoc(InstalledManualPath());
  StopPlatform();
  PrintDiagnostics("tarndoc");
  return 0;
}
