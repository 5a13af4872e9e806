/*
 * Turns a source position into a 32-bit segment and offset, and formats such an address as text.
 */
#include "console/platform/run_time_error.h"

#include <cstdio>
#include <string_view>

uint32_t RunTimeError::AddressOf(const std::source_location& where) {
  std::string_view file = where.file_name();
  if (auto slash = file.find_last_of("/\\"); slash != std::string_view::npos) {
    file.remove_prefix(slash + 1);
  }
  uint16_t crc = 0xFFFF;  // CRC-16/CCITT-FALSE
  for (unsigned char ch : file) {
    crc ^= uint16_t(ch << 8);
    for (int bit = 0; bit < 8; ++bit) crc = uint16_t(crc & 0x8000 ? (crc << 1) ^ 0x1021 : crc << 1);
  }
  return uint32_t(crc) << 16 | uint16_t(where.line());
}

std::string RunTimeError::ShownAddress(uint32_t address) {
  // Nine characters and the closing null.
  char text[10];
  std::snprintf(text, sizeof text, "%04X:%04X", unsigned(address >> 16),
                unsigned(address & 0xFFFF));
  return text;
}
