// The PC text screen: 80x25 cells laid out as DOS text memory, a character
// (code page 437) and an attribute byte per cell. Row r, column c (both from 1)
// is at byte (r-1)*160 + (c-1)*2.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "console/model/screen.h"

enum class CursorShape { Hidden, Normal, Block };

class VideoMemory {
 public:
  static constexpr size_t kBytes = size_t{kScreenColumns} * kScreenRows * 2;

  VideoMemory() { Fill(Cell{}); }
  static bool Inside(int column, int row) {
    return column >= 1 && column <= kScreenColumns && row >= 1 && row <= kScreenRows;
  }
  Cell At(int column, int row) const {
    size_t at = Offset(column, row);
    return {bytes_[at], bytes_[at + 1]};
  }
  // Writes outside the screen are dropped, as the hardware would wrap into
  // memory nobody shows.
  void Put(int column, int row, Cell cell) {
    if (!Inside(column, row)) return;
    size_t at = Offset(column, row);
    bytes_[at] = cell.Ch;
    bytes_[at + 1] = cell.Attr;
  }
  void Fill(Cell cell) {
    for (size_t at = 0; at < kBytes; at += 2) bytes_[at] = cell.Ch, bytes_[at + 1] = cell.Attr;
  }
  std::span<uint8_t, kBytes> Bytes() { return bytes_; }
  std::span<const uint8_t, kBytes> Bytes() const { return bytes_; }

 private:
  static size_t Offset(int column, int row) {
    return size_t(row - 1) * kScreenColumns * 2 + size_t(column - 1) * 2;
  }
  std::array<uint8_t, kBytes> bytes_{};
};
