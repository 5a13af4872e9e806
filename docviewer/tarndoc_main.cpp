// TARNDOC: shows the manual TARNBEK.DOC. Takes no arguments but --help (or
// -h) and --version, which only print their text, from any directory and
// before any file is read; ends with exit code 0 in every case.
#include <string>
#include <string_view>

#include "console/platform/drive_map.h"
#include "console/platform/error_output.h"
#include "console/platform/platform.h"
#include "console/platform/standard_output.h"
#include "console/version.h"
#include "docviewer/tarndoc.h"

namespace {

constexpr std::string_view kHelp =
    "Usage: tarndoc [--help | --version]\n"
    "Shows TARNBEK.DOC, the manual of TARNBEK: the copy in the current directory\n"
    "(run it in the BBS main directory), or else the one installed with tarndoc.\n"
    "Keys: Up, Down, PgUp and PgDn scroll; F finds a topic; Esc leaves.\n";

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument(argv[i]);
    if (argument == "--version") {
      WriteOutputLine("tarndoc " + std::string(kTarndocVersion));
      return 0;
    }
    if (argument == "--help" || argument == "-h") {
      WriteOutputText(kHelp);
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
