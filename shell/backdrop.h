#pragma once

#include <array>
#include <cstdint>

#include "console/crt.h"
#include "console/platform/video.h"

// The stored 80x25 background screen that the menu and every batch job
// paint before their windows.
const std::array<uint8_t, VideoMemory::kBytes>& BackdropImage();
// Hides the cursor, copies the backdrop to the screen and writes the date on
// row 25.
void ShowBackdrop();
