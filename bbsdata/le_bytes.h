// Field access on record images. Records are never read as C++ structs
// (packing and byte order vary): every field is decoded from the byte image
// with explicit little-endian shifts, and written back into the same image,
// so the bytes nobody decodes travel unchanged.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

inline uint8_t GetByte(std::span<const uint8_t> b, size_t at) {
  return b[at];
}
inline void PutByte(std::span<uint8_t> b, size_t at, uint8_t v) {
  b[at] = v;
}

inline uint16_t GetWord(std::span<const uint8_t> b, size_t at) {
  return uint16_t(b[at] | b[at + 1] << 8);
}
inline void PutWord(std::span<uint8_t> b, size_t at, uint16_t v) {
  b[at] = uint8_t(v);
  b[at + 1] = uint8_t(v >> 8);
}
inline int16_t GetInt16(std::span<const uint8_t> b, size_t at) {
  return int16_t(GetWord(b, at));
}
inline void PutInt16(std::span<uint8_t> b, size_t at, int16_t v) {
  PutWord(b, at, uint16_t(v));
}

inline uint32_t GetLong(std::span<const uint8_t> b, size_t at) {
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
         uint32_t(b[at + 3]) << 24;
}
inline void PutLong(std::span<uint8_t> b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
}
inline int32_t GetInt32(std::span<const uint8_t> b, size_t at) {
  return int32_t(GetLong(b, at));
}
inline void PutInt32(std::span<uint8_t> b, size_t at, int32_t v) {
  PutLong(b, at, uint32_t(v));
}

// Length-prefixed strings of up to max characters: a length byte, then the
// characters. A length byte over max means a damaged record: read max
// characters, never into the next field.
inline std::string GetPString(std::span<const uint8_t> b, size_t at, size_t max) {
  size_t length = b[at] > max ? max : b[at];
  return std::string(reinterpret_cast<const char*>(b.data() + at + 1), length);
}
// A longer text is cut to max; bytes past the new length stay as they were.
inline void PutPString(std::span<uint8_t> b, size_t at, size_t max, std::string_view text) {
  size_t length = text.size() > max ? max : text.size();
  b[at] = uint8_t(length);
  for (size_t i = 0; i < length; ++i) b[at + 1 + i] = uint8_t(text[i]);
}
