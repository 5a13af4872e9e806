// The one UTF-8 decoder behind host names and typed keys.
#include <gtest/gtest.h>

#include <string>

#include "console/platform/cp437.h"

TEST(Utf8Decoder, FrontOfText) {
  struct Case {
    std::string text;
    char32_t ch;
    size_t length;
    bool valid, cutOff;
  };
  for (const Case& c : {
           Case{"A", U'A', 1, true, false},
           Case{"\xC3\xA9x", U'\u00E9', 2, true, false},
           Case{"\xE2\x94\x80", U'\u2500', 3, true, false},
           Case{"\xF0\x9F\x98\x80", U'\U0001F600', 4, true, false},
           Case{"\xE2\x94", 0, 1, false, true},       // cut off: more may come
           Case{"\xE2\x41\x41", 0, 1, false, false},  // a continuation byte is missing
           Case{"\x80", 0, 1, false, false},          // a stray continuation byte
           Case{"\xC0\xAF", 0, 1, false, false},      // an overlong lead
           Case{"\xF5\x80\x80\x80", 0, 1, false, false},
           Case{"", 0, 1, false, false},
       }) {
    Utf8Front front = DecodeUtf8Front(c.text);
    EXPECT_EQ(front.Valid, c.valid) << c.text;
    EXPECT_EQ(front.CutOff, c.cutOff) << c.text;
    EXPECT_EQ(front.Length, c.length) << c.text;
    if (c.valid) {
      EXPECT_EQ(front.Ch, c.ch) << c.text;
    }
  }
}

TEST(Utf8Decoder, TextToCodePage) {
  EXPECT_EQ(Utf8ToCp437("Caf\xC3\xA9"), "Caf\x82");
  EXPECT_EQ(Utf8ToCp437("\xE2\x94\x80-"), "\xC4-");
  // Bytes of no character go, one at a time; the rest stays.
  EXPECT_EQ(Utf8ToCp437("a\x80"
                        "b\xE2\x94"),
            "ab");
  EXPECT_EQ(Utf8ToCp437("\xE2x"), "x");
  EXPECT_EQ(Utf8ToCp437("\xF0\x9F\x98\x80!"), "!");  // code page 437 lacks it
}
