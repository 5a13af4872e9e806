/*
 * Feeds typed addresses through ParseNetAddress and checks either the error text or the four
 * numbers, together with the text TypedAddressText builds from the result. A second table calls
 * ReadAddressNumber directly, to pin down which spellings of one number are accepted.
 */
#include "posting/net_address.h"

#include <gtest/gtest.h>

#include <array>

namespace {

struct AddressCase {
  std::string_view typed;
  std::array<uint16_t, 4> want;  // zone, net, node, point
  std::string_view typedText;    // the parts as typed, joined for the origin line
  std::string_view error;
};

TEST(ParseNetAddress, ReadsEachPartOrNamesTheBadOne) {
  // The numbers and the text are checked apart because they differ: " 2:+999/$A" reads as 2, 999,
  // 10, 0, while its text keeps the blank, the plus and the dollar sign and gains ".0" for the
  // point left out.
  const AddressCase cases[] = {
      {"2:999/10", {2, 999, 10, 0}, "2:999/10.0", ""},
      {"2:999/10.5", {2, 999, 10, 5}, "2:999/10.5", ""},
      {"2:999/10.5 rest", {2, 999, 10, 5}, "2:999/10.5", ""},
      {" 2:+999/$A", {2, 999, 10, 0}, " 2:+999/$A.0", ""},
      {"$1f:1/2.3", {31, 1, 2, 3}, "$1f:1/2.3", ""},
      {"999/10", {0, 0, 0, 0}, "0:0/0.0", ""},  // no colon: no zone, and nothing else either
      {"2:999", {2, 0, 0, 0}, "2:0/0.0", ""},
      {"", {0, 0, 0, 0}, "0:0/0.0", ""},
      {"65535:0/0.65535", {65535, 0, 0, 65535}, "65535:0/0.65535", ""},
      {"x:999/10", {}, "", "Zone Messed"},
      {":999/10", {}, "", "Zone Messed"},
      {"2 :999/10", {}, "", "Zone Messed"},  // a trailing blank is no number
      {"2:99x/10", {}, "", "Net Messed"},
      {"2:/10", {}, "", "Net Messed"},
      {"2:65536/10", {}, "", "Net Messed"},  // past a 16-bit part
      {"2:-1/10", {}, "", "Net Messed"},
      {"2:999/1x", {}, "", "Node Messed"},
      {"2:999/.5", {}, "", "Node Messed"},
      {"2:999/10.", {}, "", "Point Messed"},
      {"2:999/10.5x", {}, "", "Point Messed"},
      {"2:999/10.$", {}, "", "Point Messed"},
  };
  for (const AddressCase& c : cases) {
    ParsedNetAddress parsed = ParseNetAddress(c.typed);
    EXPECT_EQ(parsed.Error, c.error) << "typed: " << c.typed;
    // Rows that expect an error stop here, so their empty numbers and text say nothing about what
    // a failed parse leaves behind.
    if (!c.error.empty()) continue;
    const NetAddress want{c.want[0], c.want[1], c.want[2], c.want[3]};
    EXPECT_EQ(parsed.Address, want) << "typed: " << c.typed;
    EXPECT_EQ(TypedAddressText(parsed), c.typedText) << "typed: " << c.typed;
  }
}

TEST(ReadAddressNumber, AcceptsDecimalAndHexadecimalThatFitSixteenBits) {
  struct Case {
    std::string_view text;
    std::optional<uint16_t> want;
  };
  // An empty optional is not the same as zero: "-0" gives 0, but "" and "-5" give no value.
  for (const Case& c :
       {Case{"5", 5}, Case{"  5", 5}, Case{"+5", 5}, Case{"-0", 0}, Case{"007", 7},
        Case{"$ff", 255}, Case{"$FFFF", 65535}, Case{"65535", 65535}, Case{"", std::nullopt},
        Case{"  ", std::nullopt}, Case{"5 ", std::nullopt}, Case{"-5", std::nullopt},
        Case{"65536", std::nullopt}, Case{"$", std::nullopt}, Case{"+", std::nullopt},
        Case{"1x", std::nullopt}, Case{"$fg", std::nullopt}}) {
    EXPECT_EQ(ReadAddressNumber(c.text), c.want) << "text: " << c.text;
  }
}

}  // namespace
