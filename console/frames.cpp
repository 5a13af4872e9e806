/*
 * Draws framed windows, notices and progress bars by two routes: cells put straight into screen
 * memory with their own attribute, and text written at the cursor in the current one. Notices and
 * prompts are built on DrawFrame, which leaves the window's background current. The progress bars
 * take their background from that state, so draw the window first and keep its background set
 * until the bar is done.
 */
#include "console/frames.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "console/crt.h"
#include "console/pipe_output.h"

namespace {

constexpr uint8_t kTopLeft = 0xDA, kTopRight = 0xBF, kBottomLeft = 0xC0, kBottomRight = 0xD9,
                  kHorizontal = 0xC4, kVertical = 0xB3, kTitleLeft = 0xB4, kTitleRight = 0xC3;
constexpr uint8_t kShadowAttr = 0x08;  // dark grey on black; the characters stay
constexpr uint8_t kFullBlock = 0xDB, kLightShade = 0xB0;

// The mask 0x70 keeps the three background bits and drops blink: with 0x17 current, foreground 14
// gives 0x1E.
uint8_t OnCurrentBackground(int foreground) {
  return uint8_t((TextAttr() & 0x70) | (foreground & 0x0F));
}

void Shade(int column, int row) {
  Cell cell = CellAt(column, row);
  PutCell(column, row, cell.Ch, kShadowAttr);
}

}  // namespace

void DrawFrame(const FrameLook& look, const Rect& area, Shadow shadow,
               std::optional<std::string_view> title) {
  const int left = area.Left, top = area.Top, right = area.Right, bottom = area.Bottom;
  const bool shadowed = shadow == Shadow::Cast;
  GotoXY(left, top);
  // Must come before the first PutCell, while the old cells are still on the screen.
  CoverForWindow(left, top, right, bottom);
  for (int row = top; row <= bottom; ++row) {
    for (int column = left; column <= right; ++column) PutCell(column, row, ' ', 0x10);
    // The shadow is two columns wide and starts one row down. For columns 14-66 and rows 11-13 it
    // covers columns 67-68 on rows 12-13, then columns 16-68 on row 14.
    if (shadowed && row > top) Shade(right + 1, row), Shade(right + 2, row);
  }
  if (shadowed) {
    for (int column = left + 2; column <= right + 2; ++column) Shade(column, bottom + 1);
  }
  const uint8_t light = uint8_t(look.Light + 16 * look.Background);
  const uint8_t dark = uint8_t(look.Dark + 16 * look.Background);
  PutCell(left, top, kTopLeft, light);
  for (int column = left + 1; column < right; ++column) PutCell(column, top, kHorizontal, light);
  for (int row = top + 1; row < bottom; ++row) PutCell(left, row, kVertical, light);
  PutCell(left, bottom, kBottomLeft, light);
  PutCell(right, top, kTopRight, dark);
  for (int row = top + 1; row < bottom; ++row) PutCell(right, row, kVertical, dark);
  for (int column = left + 1; column < right; ++column) PutCell(column, bottom, kHorizontal, dark);
  PutCell(right, bottom, kBottomRight, dark);

  // Text written into the window afterwards sits on the window's background.
  SetBackground(look.Background);
  if (!title) return;
  GotoXY(left + 2, top);
  SetColours(look.Background, look.Light);
  WriteChar(kTitleLeft);
  WriteChar(' ');
  SetForeground(look.Title);
  WriteText(*title);
  WriteChar(' ');
  SetForeground(look.Light);
  WriteChar(kTitleRight);
}

void DrawStandardFrame(std::string_view title, const Rect& area, Shadow shadow) {
  DrawFrame(kStandardLook, area, shadow, title);
}

void DrawStandardFrame(const Rect& area, Shadow shadow) {
  DrawFrame(kStandardLook, area, shadow, std::nullopt);
}

void MissingFileNotice(std::string_view name) {
  DrawStandardFrame({14, 11, 66, 13});
  GotoXY(23, 12);
  WritePiped("|15Invalid Or Missing ");
  // The colour code goes out alone because the name must not pass through WritePiped, which would
  // swallow a bar in it and the two characters after it.
  WritePiped("|14");
  WriteData(name);  // a name built from the BBS's files: glyphs, never controls
  WritePiped("|15...");
  Delay(2000);
}

void MissingFileNotice(const BbsText& name) {
  MissingFileNotice(std::string_view(name.Bytes()));
}

void InputDialog(std::string_view title) {
  DrawStandardFrame(title, {11, 11, 68, 13});
  CursorNormal();
  GotoXY(13, 12);
}

std::string EmptyProgressBarText(ProgressBarSize size) {
  return "|11" + std::string(size_t(size), char(kLightShade));
}

// The scale is as wide as the bar: 2+21+3+20+4 = 50 cells, or 2+9+3+7+4 = 25. A code takes exactly
// two characters, so "|150%" is colour 15 followed by "0%".
std::string ProgressScaleText(ProgressBarSize size) {
  const char dot = char(0xF9);
  if (size == ProgressBarSize::Cells50) {
    return "|150%" + std::string(21, dot) + "50%" + std::string(20, dot) + "100%";
  }
  return "|150%" + std::string(9, dot) + "50%" + std::string(7, dot) + "100%";
}

void DrawProgressBar(int column, int row, ProgressBarSize size) {
  GotoXY(column, row);
  WritePiped(EmptyProgressBarText(size));
  GotoXY(column, row + 1);
  WritePiped(ProgressScaleText(size));
}

// Only ever adds full blocks; a bar whose count can fall needs SetProgressBar.
void FillProgressBar(int column, int row, int cells) {
  const uint8_t attr = OnCurrentBackground(14);
  for (int i = 0; i < cells; ++i) PutCell(column + i, row, kFullBlock, attr);
}

void SetProgressBar(int column, int row, ProgressBarSize size, int filled) {
  // After clamping, the two loops meet at `filled` and cover each cell once: 30 of 25 fills the
  // whole bar, -3 empties it.
  filled = std::clamp(filled, 0, int(size));
  FillProgressBar(column, row, filled);
  const uint8_t empty = OnCurrentBackground(11);
  for (int i = filled; i < int(size); ++i) PutCell(column + i, row, kLightShade, empty);
}
