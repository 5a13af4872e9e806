// The integer parser used for numbers typed or read from files, against a
// plain reference: blanks, one sign, digits to the end, within [min, max].
// The first eight bytes choose the bounds, the rest is the text.
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

#include "console/text_helpers.h"
#include "support/fuzz_support.h"

namespace {

std::optional<int64_t> Reference(std::string_view text, int32_t min, int32_t max) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  if (i == text.size()) return std::nullopt;
  int64_t value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    // Past every bound already: the rest need only be digits.
    if (value <= int64_t(1) << 40) value = value * 10 + (text[i] - '0');
  }
  if (negative) value = -value;
  if (value < min || value > max) return std::nullopt;
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  int32_t bounds[2] = {INT16_MIN, INT16_MAX};
  if (size >= 8) {
    std::memcpy(bounds, data, 8);
    data += 8;
    size -= 8;
  }
  std::string_view text = FuzzText(data, size);
  for (auto [min, max] : {std::pair{bounds[0], bounds[1]},
                          {INT16_MIN, INT16_MAX},
                          {INT32_MIN, INT32_MAX},
                          {0, 255}}) {
    std::optional<int32_t> got = ParseInteger(text, min, max);
    std::optional<int64_t> want = Reference(text, min, max);
    FUZZ_CHECK(got.has_value() == want.has_value());
    if (got) FUZZ_CHECK(*got == *want);
  }
  return 0;
}
