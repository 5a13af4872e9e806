// Terminal keys as BIOS keys.
#include <gtest/gtest.h>

#include "console/platform/keyboard.h"

namespace {

TEST(KeyMap, TypedCharacters) {
  struct Case {
    char32_t ch;
    std::optional<uint8_t> want;
  };
  // Characters outside ASCII become their code page 437 bytes: é is 82h and ═ is CDh, while € has
  // no place there and gives no key. Both line ends become Enter (13), and both DEL and 08h become
  // Backspace (8).
  for (const Case& c : {
           Case{'\r', 13},
           Case{'\n', 13},
           Case{0x7F, 8},
           Case{0x08, 8},
           Case{'\t', 9},
           Case{0x1B, 27},
           Case{0x19, 25},
           Case{'q', 'q'},
           Case{U'é', 0x82},
           Case{U'═', 0xCD},
           Case{U'€', std::nullopt},
           Case{0, std::nullopt},
       }) {
    auto key = BiosKeyOfCharacter(c.ch);
    EXPECT_EQ(key ? std::optional<uint8_t>(key->Ch) : std::nullopt, c.want)
        << "U+" << std::hex << uint32_t(c.ch);
  }
}

// The sequences are given without their ESC. A modifier is ignored, so "[3;2~" is still Del, but a
// "?" makes "[?1A" something other than a cursor key.
TEST(KeyMap, AnsiSequences) {
  EXPECT_EQ(BiosKeyOfAnsiSequence("[A"), BiosKey::Extended(72));
  EXPECT_EQ(BiosKeyOfAnsiSequence("OQ"), BiosKey::Extended(60));
  EXPECT_EQ(BiosKeyOfAnsiSequence("[[E"), BiosKey::Extended(63));  // Linux console F5
  EXPECT_EQ(BiosKeyOfAnsiSequence("[17~"), BiosKey::Extended(64));
  EXPECT_EQ(BiosKeyOfAnsiSequence("[3;2~"), BiosKey::Extended(83));
  EXPECT_EQ(BiosKeyOfAnsiSequence("[24~"), std::nullopt);  // F12
  EXPECT_EQ(BiosKeyOfAnsiSequence("[123456789~"), std::nullopt);
  EXPECT_EQ(BiosKeyOfAnsiSequence("[?1A"), std::nullopt);
}

TEST(KeyMap, BiosBytes) {
  // The length is given because the zero byte would otherwise end the string before the scan code.
  EXPECT_EQ(BiosKey::Extended(72).Bytes(), std::string("\0\x48", 2));
  EXPECT_EQ((BiosKey{'x', 0}).Bytes(), "x");
}

}  // namespace
