// Network addresses typed for netmail: the part reader against a reference
// reading of its rule, and an address read once reads the same again from the text
// the origin line is built from.
#include <cstdint>
#include <optional>
#include <string_view>

#include "posting/net_address.h"
#include "support/fuzz_reference.h"
#include "support/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text = FuzzText(data, size);
  std::optional<uint16_t> part = ReadAddressNumber(text);
  std::optional<int64_t> want = ReferenceAddressPart(text);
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
