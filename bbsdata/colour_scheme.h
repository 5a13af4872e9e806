// SCHEME.DAT record 0 (231 bytes): bytes 31 to 40 are the text attributes in
// which the BBS shows colour numbers 0 to 9.
#pragma once

#include <array>
#include <cstdint>

struct ColourScheme {
  static constexpr size_t Size = 231;
  std::array<uint8_t, Size> Raw{};
  // The attribute of colour number n (0-9); others show light grey.
  uint8_t Attr(int n) const { return n >= 0 && n <= 9 ? Raw[31 + size_t(n)] : 0x07; }
};
