// Reading the in-memory screen back in tests: rows as text, cells as bytes.
#pragma once

#include <string>

#include "console/platform/platform.h"

// The characters of columns from..to of a row, as CP437 bytes.
inline std::string ScreenText(int row, int from = 1, int to = kScreenColumns) {
  std::string text;
  for (int column = from; column <= to; ++column) {
    text += char(ThePlatform().Video().At(column, row).Ch);
  }
  return text;
}

inline uint8_t ScreenAttr(int column, int row) {
  return ThePlatform().Video().At(column, row).Attr;
}
inline uint8_t ScreenChar(int column, int row) {
  return ThePlatform().Video().At(column, row).Ch;
}
