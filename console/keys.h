// The keys the screens answer to, as ReadKey (console/crt.h) gives them: the
// scan codes of the extended keys (ScanCode) and the control keys (KeyCode),
// and InputEnded, thrown when a key is needed and none will come.
#pragma once

#include "console/platform/keyboard.h"
