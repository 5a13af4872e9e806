// Network addresses typed for netmail: the part reader against a plain
// reference, and an address read once reads the same again from the text
// the origin line is built from.
#include <cstdint>
#include <optional>
#include <string_view>

#include "posting/net_address.h"
#include "support/fuzz_support.h"

namespace {

std::optional<int64_t> ReferencePart(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  int base = 10;
  if (i < text.size() && text[i] == '$') base = 16, ++i;
  if (i == text.size()) return std::nullopt;
  int64_t value = 0;
  for (; i < text.size(); ++i) {
    char c = text[i];
    int digit = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'a' && c <= 'f' ? c - 'a' + 10
                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                       : 99;
    if (digit >= base) return std::nullopt;
    if (value <= 65536) value = value * base + digit;
  }
  if (negative) value = -value;
  if (value < 0 || value > 65535) return std::nullopt;
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text = FuzzText(data, size);
  std::optional<uint16_t> part = ReadAddressNumber(text);
  std::optional<int64_t> want = ReferencePart(text);
  FUZZ_CHECK(part.has_value() == want.has_value());
  if (part) FUZZ_CHECK(*part == *want);

  ParsedNetAddress parsed = ParseNetAddress(text);
  if (parsed.Error.empty()) {
    ParsedNetAddress again = ParseNetAddress(TypedAddressText(parsed));
    FUZZ_CHECK(again.Error.empty());
    FUZZ_CHECK(again.Address == parsed.Address);
  } else {
    FUZZ_CHECK(parsed.Error == "Zone Messed" || parsed.Error == "Net Messed" ||
               parsed.Error == "Node Messed" || parsed.Error == "Point Messed");
  }
  return 0;
}
