// Byte images for the record tests: every byte differs from its neighbours,
// so a field written at the wrong offset, or a byte lost on the way through a
// file, shows up as a difference.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

template <class Record>
Record Patterned(uint8_t seed = 0) {
  Record record;
  for (size_t i = 0; i < Record::Size; ++i) record.Raw[i] = uint8_t(i * 7 + seed);
  return record;
}

// The offsets at which two images differ.
template <size_t N>
std::vector<size_t> Differences(const std::array<uint8_t, N>& a, const std::array<uint8_t, N>& b) {
  std::vector<size_t> at;
  for (size_t i = 0; i < N; ++i) {
    if (a[i] != b[i]) at.push_back(i);
  }
  return at;
}

template <size_t N>
std::string AsBytes(const std::array<uint8_t, N>& image) {
  return std::string(reinterpret_cast<const char*>(image.data()), N);
}
