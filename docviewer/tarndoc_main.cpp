// TARNDOC: shows the manual TARNBEK.DOC. Takes no arguments and ends with
// exit code 0 in every case.
#include "console/platform/dos_files.h"
#include "console/platform/error_output.h"
#include "console/platform/platform.h"
#include "docviewer/tarndoc.h"

int main() {
  ResetDriveMap();
  StartPlatform();
  RunTarndoc(InstalledManualPath());
  StopPlatform();
  PrintDiagnostics("tarndoc");
  return 0;
}
