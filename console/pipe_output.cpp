#include "console/pipe_output.h"

#include "console/crt.h"
#include "console/text_helpers.h"

void WritePiped(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    if (text[i] != '|') {
      WriteChar(uint8_t(text[i]));
      ++i;
      continue;
    }
    // The integer parser reads the two characters: " 3" is 3, "9x" nothing.
    if (auto code = ParseInteger(text.substr(i + 1, 2), INT32_MIN, INT32_MAX)) {
      if (*code >= 0 && *code <= 15) SetForeground(*code);
      if (*code >= 16 && *code <= 23) SetBackground(*code - 16);
    }
    i += 3;
  }
}

void WritePipedLine(std::string_view text) {
  WritePiped(text);
  WriteLineEnd();
}

void WritePipedAt(int column, int row, std::string_view text) {
  GotoXY(column, row);
  WritePiped(text);
}
