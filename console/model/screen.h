// The PC text screen the programs draw on: 80 columns by 25 rows of cells,
// each a character (code page 437) and an attribute byte (low four bits
// foreground, bits 4-6 background, bit 7 blink).
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int kScreenColumns = 80;
constexpr int kScreenRows = 25;
constexpr size_t kScreenCells = size_t(kScreenColumns) * size_t(kScreenRows);

struct Cell {
  uint8_t Ch = ' ';
  uint8_t Attr = 0x07;
  bool operator==(const Cell&) const = default;
};
