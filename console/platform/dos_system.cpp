/*
 * Answers DOS system queries with constants; the version comes from DosVersion's member defaults.
 */
#include "console/platform/dos_system.h"

bool ShareInstalled() {
  return true;
}

DosVersion TheDosVersion() {
  return {};
}

uint8_t MultitaskerType() {
  return 0;
}
