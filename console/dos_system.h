// What DOS would report about the system the program runs on (SHARE, the
// DOS version, the multitasker), for the start-up log line and the menu.
#pragma once

#include "console/platform/dos_system.h"
