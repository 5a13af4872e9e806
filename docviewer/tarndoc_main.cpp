// TARNDOC: shows the manual TARNBEK.DOC. Takes no arguments and ends with
// exit code 0 in every case.
#include "console/platform/drive_map.h"
#include "console/platform/platform.h"
#include "docviewer/tarndoc.h"

int main() {
  ResetDriveMap();
  StartPlatform();
  RunTarndoc();
  StopPlatform();
  return 0;
}
