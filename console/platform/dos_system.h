// What DOS would report about the system the program runs on, as this host
// stands in for it.
#pragma once

#include <cstdint>

// Every open of the file layer shares like DOS "deny none" (POSIX has no
// share modes; Windows opens share reading and writing), so SHARE counts
// as installed.
bool ShareInstalled();

struct DosVersion {
  int Major = 5, Minor = 0;
};
// The version the start-up log line names: 5.00.
DosVersion TheDosVersion();

// The multitasker the program runs under, by the main menu's numbering:
// always 0, none. None is needed here: waiting for a key already blocks
// without using the processor, so there is no time slice to give back.
uint8_t MultitaskerType();
