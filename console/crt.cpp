/*
 * Keeps a text cursor, a window and a colour attribute over the platform's video memory. Text
 * passes through WriteChar, which acts on control bytes and hands the rest to WriteGlyph; data
 * goes straight to WriteGlyph. That stores the cell, tells the screen object and advances the
 * cursor, scrolling through ScrollArea at the window's bottom. Window and attribute live here, but
 * the cursor belongs to the platform, so resetting the console leaves it where it was.
 */
#include "console/crt.h"

#include <algorithm>

#include "console/platform/platform.h"
#include "console/platform/stop_request.h"

namespace {

OutputWindow window_;
// Bits 0-3 hold the foreground, 4-6 the background and 7 the blink.
uint8_t attr_ = 0x07;

VideoMemory& Video() {
  return ThePlatform().Video();
}

// Moves the cursor to the next row of the window, scrolling it up one line
// when the cursor was on its last row.
void NextRow() {
  Platform& pc = ThePlatform();
  if (pc.CursorRow >= window_.Bottom) {
    // The window counts from 1 and ScrollArea from 0, hence the subtractions.
    ScrollArea(ScrollDirection::Up, 1, window_.Top - 1, window_.Bottom - 1, window_.Left - 1,
               window_.Right - 1, attr_);
    pc.CursorRow = window_.Bottom;
  } else {
    ++pc.CursorRow;
  }
}

}  // namespace

void SetWindow(int left, int top, int right, int bottom) {
  // Left is clamped before right, and top before bottom, because each is the other's lower limit.
  // SetWindow(70, 5, 60, 30) gives columns 70-70 and rows 5-25.
  left = std::clamp(left, 1, kScreenColumns);
  right = std::clamp(right, left, kScreenColumns);
  top = std::clamp(top, 1, kScreenRows);
  bottom = std::clamp(bottom, top, kScreenRows);
  window_ = {left, top, right, bottom};
  GotoXY(left, top);
}

void ResetWindow() {
  SetWindow(1, 1, kScreenColumns, kScreenRows);
}
OutputWindow CurrentWindow() {
  return window_;
}

void GotoXY(int column, int row) {
  Platform& pc = ThePlatform();
  // The limits are those of the screen, not the window, so the cursor can be placed outside the
  // window.
  pc.CursorColumn = std::clamp(column, 1, kScreenColumns);
  pc.CursorRow = std::clamp(row, 1, kScreenRows);
}

int WhereX() {
  return ThePlatform().CursorColumn;
}
int WhereY() {
  return ThePlatform().CursorRow;
}

uint8_t TextAttr() {
  return attr_;
}
void SetTextAttr(uint8_t attr) {
  attr_ = attr;
}
void SetForeground(int colour) {
  // The mask 0x70 drops the blink bit: 0x9E with colour 3 becomes 0x13.
  attr_ = uint8_t((attr_ & 0x70) | (colour & 0x0F));
}
void SetBackground(int colour) {
  // The mask 0x8F keeps blink and foreground: 0x13 with colour 4 becomes 0x43.
  attr_ = uint8_t((attr_ & 0x8F) | (colour & 0x07) << 4);
}
void SetColours(int background, int foreground) {
  // Background 1 and foreground 14 give 0x1E; a background of 8 or more sets the blink bit.
  attr_ = uint8_t((foreground + 16 * background) & 0xFF);
}

void WriteChar(uint8_t ch) {
  Platform& pc = ThePlatform();
  switch (ch) {
    case '\r':
      pc.CursorColumn = window_.Left;
      return;
    case '\n':
      // The column stays as it is, which is why WriteLineEnd sends CR as well.
      NextRow();
      pc.Screen().TeletypeLineEnd();
      return;
    case '\b':
      if (pc.CursorColumn > window_.Left) --pc.CursorColumn;
      return;
    case 7:
      Beep();
      return;
    default:
      WriteGlyph(ch);
      return;
  }
}

void WriteGlyph(uint8_t ch) {
  Platform& pc = ThePlatform();
  Video().Put(pc.CursorColumn, pc.CursorRow, {ch, attr_});
  pc.Screen().Teletype(ch, pc.CursorRow, pc.CursorColumn);
  // The wrap comes right after the last column is written, not before the next glyph, so filling
  // the window's bottom right cell scrolls it at once.
  if (pc.CursorColumn >= window_.Right) {
    pc.CursorColumn = window_.Left;
    NextRow();
  } else {
    ++pc.CursorColumn;
  }
}

void WriteText(std::string_view text) {
  for (unsigned char ch : text) WriteChar(ch);
}

void WriteData(std::string_view text) {
  for (unsigned char ch : text) WriteGlyph(ch);
}

void WriteData(const BbsText& text) {
  WriteData(std::string_view(text.Bytes()));
}

void WriteLineEnd() {
  WriteChar('\r');
  WriteChar('\n');
}

void ClearScreen() {
  // A line count of 0 makes ScrollArea blank the whole window.
  ScrollArea(ScrollDirection::Up, 0, window_.Top - 1, window_.Bottom - 1, window_.Left - 1,
             window_.Right - 1, attr_);
  GotoXY(window_.Left, window_.Top);
}

void CursorHidden() {
  ThePlatform().Cursor = CursorShape::Hidden;
}
void CursorNormal() {
  ThePlatform().Cursor = CursorShape::Normal;
}
void CursorBlock() {
  ThePlatform().Cursor = CursorShape::Block;
}

// A key wait is a safe point for a stop that a signal requested.
void WaitKey() {
  Platform& pc = ThePlatform();
  // Pending output is flushed before the wait, which may last indefinitely.
  pc.Flush();
  StopIfRequested();
  pc.Keys().WaitForKey();
}

void WaitForReader() {
  Platform& pc = ThePlatform();
  if (pc.Headless()) {
    pc.Flush();
    return;
  }
  WaitKey();
}

uint8_t ReadKey() {
  Platform& pc = ThePlatform();
  // With a key already waiting, the read skips both the flush and the stop check.
  if (!pc.Keys().KeyWaiting()) {
    pc.Flush();
    StopIfRequested();
  }
  return pc.Keys().ReadByte();
}

uint8_t ReadKeyUpper() {
  uint8_t key = ReadKey();
  return key >= 'a' && key <= 'z' ? uint8_t(key - 32) : key;
}

void DiscardKeys() {
  ThePlatform().Keys().DiscardTypeAhead();
}
void Beep() {
  ThePlatform().Screen().Beep();
}
void Delay(int milliseconds) {
  ThePlatform().Pause(milliseconds);
}
DosDateTime Now() {
  return ThePlatform().Time().Now();
}

void ScrollArea(ScrollDirection direction, int lines, int top, int bottom, int left, int right,
                uint8_t fillAttr) {
  // BIOS coordinates count from 0; the cells are addressed from 1.
  top = std::clamp(top, 0, kScreenRows - 1) + 1;
  bottom = std::clamp(bottom, 0, kScreenRows - 1) + 1;
  left = std::clamp(left, 0, kScreenColumns - 1) + 1;
  right = std::clamp(right, 0, kScreenColumns - 1) + 1;
  // Clamping doesn't reorder the edges, so a reversed rectangle changes nothing.
  if (top > bottom || left > right) return;
  VideoMemory& video = Video();
  int height = bottom - top + 1;
  // The screen object is told before any cell moves, while video memory still holds the old
  // contents, and gets the line count as passed, 0 included.
  ThePlatform().Screen().Scrolling(video, direction == ScrollDirection::Up, lines, top, bottom,
                                   left, right);
  if (lines <= 0 || lines >= height) lines = height;
  const Cell blank{' ', fillAttr};
  // Rows are visited so that each source is read before it is overwritten. Scrolling rows 5-10 up
  // by 2 copies 7 to 5 and so on to 10 to 8, then blanks 9 and 10.
  for (int i = 0; i < height; ++i) {
    int row = direction == ScrollDirection::Up ? top + i : bottom - i;
    int from = direction == ScrollDirection::Up ? row + lines : row - lines;
    bool inside = from >= top && from <= bottom;
    for (int column = left; column <= right; ++column) {
      video.Put(column, row, inside ? video.At(column, from) : blank);
    }
  }
}

void TakeScreenAsTold() {
  ThePlatform().Screen().TakeAsTold(Video());
}

void CoverForWindow(int left, int top, int right, int bottom) {
  ThePlatform().Screen().Covering(Video(), left, top, right, bottom);
}

void PutCell(int column, int row, uint8_t ch, uint8_t attr) {
  Video().Put(column, row, {ch, attr});
}
Cell CellAt(int column, int row) {
  return Video().At(column, row);
}

void ResetConsole() {
  window_ = {};
  attr_ = 0x07;
}
