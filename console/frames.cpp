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

uint8_t OnCurrentBackground(int foreground) {
  return uint8_t((TextAttr() & 0x70) | (foreground & 0x0F));
}

void Shade(int column, int row) {
  Cell cell = CellAt(column, row);
  PutCell(column, row, cell.Ch, kShadowAttr);
}

}  // namespace

void DrawFrame(std::string_view title, int titleColour, int left, int top, int right, int bottom,
               int lightColour, int darkColour, int background, bool shadow) {
  GotoXY(left, top);
  CoverForWindow(left, top, right, bottom);
  for (int row = top; row <= bottom; ++row) {
    for (int column = left; column <= right; ++column) PutCell(column, row, ' ', 0x10);
    if (shadow && row > top) Shade(right + 1, row), Shade(right + 2, row);
  }
  if (shadow) {
    for (int column = left + 2; column <= right + 2; ++column) Shade(column, bottom + 1);
  }
  const uint8_t light = uint8_t(lightColour + 16 * background);
  const uint8_t dark = uint8_t(darkColour + 16 * background);
  PutCell(left, top, kTopLeft, light);
  for (int column = left + 1; column < right; ++column) PutCell(column, top, kHorizontal, light);
  for (int row = top + 1; row < bottom; ++row) PutCell(left, row, kVertical, light);
  PutCell(left, bottom, kBottomLeft, light);
  PutCell(right, top, kTopRight, dark);
  for (int row = top + 1; row < bottom; ++row) PutCell(right, row, kVertical, dark);
  for (int column = left + 1; column < right; ++column) PutCell(column, bottom, kHorizontal, dark);
  PutCell(right, bottom, kBottomRight, dark);

  // Text written into the window afterwards sits on the window's background.
  SetBackground(background);
  if (title == kNoTitle) return;
  GotoXY(left + 2, top);
  SetColours(background, lightColour);
  WriteChar(kTitleLeft);
  WriteChar(' ');
  SetForeground(titleColour);
  WriteText(title);
  WriteChar(' ');
  SetForeground(lightColour);
  WriteChar(kTitleRight);
}

void DrawStandardFrame(std::string_view title, int left, int top, int right, int bottom,
                       bool shadow) {
  DrawFrame(title, 10, left, top, right, bottom, 9, 0, 1, shadow);
}

void MissingFileNotice(std::string_view name) {
  DrawFrame(kNoTitle, 10, 14, 11, 66, 13, 9, 0, 1, true);
  GotoXY(23, 12);
  WritePiped("|15Invalid Or Missing ");
  WritePiped("|14");
  WriteData(name);  // a name built from the BBS's files: glyphs, never controls
  WritePiped("|15...");
  Delay(2000);
}

void MissingFileNotice(const BbsText& name) {
  MissingFileNotice(std::string_view(name.Bytes()));
}

void InputDialog(std::string_view title) {
  DrawFrame(title, 10, 11, 11, 68, 13, 9, 0, 1, true);
  CursorNormal();
  GotoXY(13, 12);
}

std::string EmptyProgressBarText(ProgressBarSize size) {
  return "|11" + std::string(size_t(size), char(kLightShade));
}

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

void FillProgressBar(int column, int row, int cells) {
  const uint8_t attr = OnCurrentBackground(14);
  for (int i = 0; i < cells; ++i) PutCell(column + i, row, kFullBlock, attr);
}

void SetProgressBar(int column, int row, ProgressBarSize size, int filled) {
  filled = std::clamp(filled, 0, int(size));
  FillProgressBar(column, row, filled);
  const uint8_t empty = OnCurrentBackground(11);
  for (int i = filled; i < int(size); ++i) PutCell(column + i, row, kLightShade, empty);
}
