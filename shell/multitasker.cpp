#include "shell/multitasker.h"

namespace {
uint8_t multitaskerType_ = 0;
}

uint8_t TheMultitaskerType() {
  return multitaskerType_;
}
void DetectMultitasker() {
  multitaskerType_ = 0;
}
void ReleaseTimeSlice() {}
bool ShareInstalled() {
  return true;
}
DosVersion TheDosVersion() {
  return {};
}
