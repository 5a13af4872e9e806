// The keys the screens answer to, as ReadKey (console/crt.h) gives them: a
// character, or 0 and then the scan code of an extended key, with the
// numbers the BIOS gives them.
#pragma once

#include <cstdint>

namespace ScanCode {
constexpr uint8_t kHome = 71, kUp = 72, kPgUp = 73, kLeft = 75, kRight = 77, kEnd = 79, kDown = 80,
                  kPgDn = 81, kIns = 82, kDel = 83, kF1 = 59, kF10 = 68;
}
namespace KeyCode {
constexpr uint8_t kBackspace = 8, kTab = 9, kEnter = 13, kCtrlY = 25, kEscape = 27;
}
