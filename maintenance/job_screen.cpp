/*
 * Cursor output here is placed relative to the current window, while status text and the bar go to
 * screen positions.
 */
#include "maintenance/job_screen.h"

#include "console/crt.h"
#include "console/frames.h"
#include "console/pipe_output.h"

namespace {
constexpr int kBarColumn = 5, kBarCells = 25;

uint8_t OnBackground(int foreground) {
  // Keeps background bits 4-6 and drops bit 7: attribute 0x9E with foreground 3 gives 0x13.
  return uint8_t((TextAttr() & 0x70) | (foreground & 0x0F));
}
}  // namespace

void StartNewLine() {
  if (WhereX() != CurrentWindow().Left) WriteLineEnd();
}

void GotoWindowColumn(int column) {
  GotoXY(CurrentWindow().Left + column - 1, WhereY());
}

void WriteInColumn(int column, std::string_view piped) {
  GotoWindowColumn(column - 1);
  WriteChar(' ');
  WritePiped(piped);
}

void PutStatusText(int column, int row, std::string_view text, int foreground) {
  const uint8_t attr = OnBackground(foreground);
  for (unsigned char ch : text) {
    if (column > kScreenColumns) break;
    PutCell(column++, row, ch, attr);
  }
}

void PutProgressBar(int row, int filled) {
  SetProgressBar(kBarColumn, row, ProgressBarSize::Cells25, filled);
}

int ProgressCells(int32_t done, int32_t total) {
  if (total <= 0) return 0;
  // The 64-bit product keeps 100 * done from overflowing; 3 of 7 gives 42 percent, hence 10 cells.
  int64_t cells = int64_t(100) * done / total / 4;
  return cells < 0 ? 0 : cells > kBarCells ? kBarCells : int(cells);
}
