// The one table of hostile values that every screen showing text from the
// BBS's files is tested with: control bytes a terminal would obey (CR, LF,
// backspace, bell, escape sequences) and the colour codes of pipe output.
// Each value fits the shortest text field (a file name of 8 characters).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/platform/display.h"
#include "console/platform/platform.h"
#include "support/screen_text.h"

struct HostileValue {
  const char* What;
  std::string Bytes;
};

inline const std::vector<HostileValue>& HostileValues() {
  static const std::vector<HostileValue> values = {
      {"CR", "AB\rCD"},          {"LF", "AB\nCD"},           {"CR LF", "AB\r\nCD"},
      {"backspace", "ABC\b\bX"}, {"bell", "A\aB\a"},         {"ESC title", "\x1b]2;T\aX"},
      {"ESC clear", "\x1b[2JX"}, {"pipe codes", "|14A|07B"},
  };
  return values;
}

// How a screen shows a value: every byte as its glyph; with its colour
// codes obeyed (written through WritePipedData); or without its codes
// ("|NN" and "^N", StripCodes).
enum class Shown { Glyphs, CodesObeyed, CodesStripped };

inline std::string ShownForm(const std::string& bytes, Shown shown) {
  if (shown == Shown::Glyphs) return bytes;
  std::string text;
  for (size_t i = 0; i < bytes.size();) {
    if (bytes[i] == '|') {
      i += 3;
    } else if (shown == Shown::CodesStripped && bytes[i] == '^') {
      i += 2;
    } else {
      text += bytes[i++];
    }
  }
  return text;
}

// The value stands on its row at the column, byte for byte as glyphs, and
// the speaker stayed silent.
inline void ExpectShownAt(int column, int row, const HostileValue& value, Shown shown) {
  const std::string want = ShownForm(value.Bytes, shown);
  EXPECT_EQ(ScreenText(row, column, column + int(want.size()) - 1), want) << value.What;
  EXPECT_EQ(dynamic_cast<MemoryDisplay&>(ThePlatform().Screen()).Beeps, 0) << value.What;
}
