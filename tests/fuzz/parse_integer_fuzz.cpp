// The integer parser used for numbers typed or read from files, against a
// reference reading of its rule: blanks, one sign, digits to the end, within
// [min, max].
// The first eight bytes choose the bounds, the rest is the text.
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

#include "console/text_helpers.h"
#include "support/fuzz_reference.h"
#include "support/fuzz_support.h"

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
    std::optional<int64_t> want = ReferenceInteger(text, min, max);
    FUZZ_CHECK(got.has_value() == want.has_value());
    if (got) FUZZ_CHECK(*got == *want);
  }
  return 0;
}
