// The multitasker the program runs under, and the DOS services that stand in
// for it on this platform. No multitasker is ever found here: waiting for a
// key already blocks without using the processor.
#pragma once

#include <cstdint>

uint8_t TheMultitaskerType();
void DetectMultitasker();
// Gives up the rest of the time slice; the blocking key wait already does.
void ReleaseTimeSlice();
// POSIX opens share like DOS "deny none", so SHARE counts as installed.
bool ShareInstalled();

struct DosVersion {
  int Major = 5, Minor = 0;
};
DosVersion TheDosVersion();

// The "Multitasking" panel of the main menu: every environment the program
// knows, the detected one marked, and whether SHARE is loaded.
void DrawMultitaskingPanel(bool shareLoaded);
