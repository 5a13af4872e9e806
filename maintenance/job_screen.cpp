#include "maintenance/job_screen.h"

#include "console/crt.h"
#include "console/pipe_output.h"

namespace {
constexpr uint8_t kFullBlock = 0xDB, kLightShade = 0xB0;
constexpr int kBarColumn = 5, kBarCells = 25;

uint8_t OnBackground(int foreground) {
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
  const uint8_t full = OnBackground(14), empty = OnBackground(11);
  for (int i = 0; i < kBarCells; ++i) {
    PutCell(kBarColumn + i, row, i < filled ? kFullBlock : kLightShade, i < filled ? full : empty);
  }
}

int ProgressCells(int32_t done, int32_t total) {
  if (total <= 0) return 0;
  int64_t cells = int64_t(100) * done / total / 4;
  return cells < 0 ? 0 : cells > kBarCells ? kBarCells : int(cells);
}
