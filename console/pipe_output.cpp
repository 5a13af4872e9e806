/*
 * Separates colour codes from text in one loop, and the byte writer passed in decides whether
 * control bytes act or show as glyphs. Colours set by a code stay current after the text ends.
 */
#include "console/pipe_output.h"

#include "console/crt.h"
#include "console/text_helpers.h"

namespace {

void WriteWithCodes(std::string_view text, void (*write)(uint8_t)) {
  for (size_t i = 0; i < text.size();) {
    if (text[i] != '|') {
      write(uint8_t(text[i]));
      ++i;
      continue;
    }
    // The integer parser reads the two characters: " 3" is 3, "9x" nothing.
    if (auto code = ParseInteger(text.substr(i + 1, 2), INT32_MIN, INT32_MAX)) {
      if (*code >= 0 && *code <= 15) SetForeground(*code);
      if (*code >= 16 && *code <= 23) SetBackground(*code - 16);
    }
    // Skips three even when no number was read; a bar at the very end simply finishes the loop.
    i += 3;
  }
}

}  // namespace

void WritePiped(std::string_view text) {
  WriteWithCodes(text, WriteChar);
}

void WritePipedData(std::string_view text) {
  WriteWithCodes(text, WriteGlyph);
}

void WritePipedData(const BbsText& text) {
  WritePipedData(std::string_view(text.Bytes()));
}

void WritePipedLine(std::string_view text) {
  WritePiped(text);
  WriteLineEnd();
}

void WritePipedAt(int column, int row, std::string_view text) {
  GotoXY(column, row);
  WritePiped(text);
}
