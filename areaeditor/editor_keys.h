// One key of the editor's forms and dialogs, read whole: a character
// upper-cased, or an extended key by its scan code, so that an arrow key is
// never taken for the letter that shares its code.
#pragma once

#include <cstdint>

#include "console/crt.h"

struct EditorKey {
  bool Extended = false;
  uint8_t Code = 0;
  bool Is(uint8_t ch) const { return !Extended && Code == ch; }
  bool IsScan(uint8_t scan) const { return Extended && Code == scan; }
};

// Waits for a key and reads it.
inline EditorKey ReadEditorKey() {
  WaitKey();
  uint8_t key = ReadKeyUpper();
  if (key == 0) return {true, ReadKey()};
  return {false, key};
}
