/*
 * Checks the small text functions shared by the console code: padding, code stripping, number
 * parsing, path ends and upper case. Each test runs a table or a few direct calls, with no fixture
 * or state.
 */
#include "console/text_helpers.h"

#include <gtest/gtest.h>

#include <optional>

TEST(TextHelpers, NumToTextPadsAndCuts) {
  struct Case {
    int32_t n;
    int width;
    char pad, side;
    std::string want;
  };
  // Text too long for the width keeps its first characters, so 1994 in 2 is "19". Zeros go before
  // a minus sign, giving "0-4". The side may be in either case, and an unknown one adds no
  // padding.
  for (const Case& c :
       {Case{5, 2, '0', 'L', "05"}, Case{7, 3, '0', 'R', "700"}, Case{1994, 2, '0', 'L', "19"},
        Case{12345, 3, ' ', 'L', "123"}, Case{-4, 3, '0', 'L', "0-4"},
        Case{42, 5, ' ', 'r', "42   "}, Case{42, 5, ' ', 'X', "42"}, Case{0, 0, ' ', 'L', ""}}) {
    EXPECT_EQ(NumToText(c.n, c.width, c.pad, c.side), c.want) << c.n << " width " << c.width;
  }
  EXPECT_EQ(PadText("Area", 7, '.', 'R'), "Area...");
  EXPECT_EQ(PadText("Area", 2, '.', 'R'), "Ar");
}

TEST(TextHelpers, TwoDigits) {
  EXPECT_EQ(TwoDigits(0), "00");
  EXPECT_EQ(TwoDigits(7), "07");
  EXPECT_EQ(TwoDigits(12), "12");
  // Unlike NumToText with width 2, a longer number is not cut.
  EXPECT_EQ(TwoDigits(123), "123");
}

TEST(TextHelpers, StripCodesRemovesPipeAndCaretCodes) {
  struct Case {
    std::string in, want;
  };
  // A bar takes two characters with it and a caret one; a code cut short by the end of the text
  // goes too.
  for (const Case& c : {Case{"|09My ^1Area", "My Area"}, Case{"", ""}, Case{"Plain", "Plain"},
                        Case{"End|1", "End"}, Case{"^", ""}, Case{"a|99b", "ab"}}) {
    EXPECT_EQ(StripCodes(c.in), c.want) << c.in;
  }
}

TEST(TextHelpers, ParseIntegerAcceptsBlanksAndSignOnly) {
  struct Case {
    std::string text;
    std::optional<int32_t> want;
  };
  // The result is 32 bits wide but the accepted range is that of 16, so 32768 fails. Leading
  // blanks pass, trailing ones do not.
  for (const Case& c : {Case{"30", 30}, Case{"  30", 30}, Case{"-5", -5}, Case{"+7", 7},
                        Case{"32767", 32767}, Case{"32768", std::nullopt}, Case{"-32768", -32768},
                        Case{"", std::nullopt}, Case{" ", std::nullopt}, Case{"abc", std::nullopt},
                        Case{"30 ", std::nullopt}, Case{"3x", std::nullopt},
                        Case{"-", std::nullopt}, Case{"99999999999999999999", std::nullopt}}) {
    EXPECT_EQ(ParseInteger(c.text), c.want) << '"' << c.text << '"';
  }
}

TEST(TextHelpers, Backslashes) {
  // An empty path becomes a lone backslash, which in DOS names the root, not the current
  // directory.
  EXPECT_EQ(AddTrailingBackslash(""), "\\");
  EXPECT_EQ(AddTrailingBackslash("C:\\MSGS"), "C:\\MSGS\\");
  EXPECT_EQ(AddTrailingBackslash("C:\\MSGS\\"), "C:\\MSGS\\");
  EXPECT_EQ(StripTrailingBackslash("C:\\MSGS\\"), "C:\\MSGS");
  EXPECT_EQ(StripTrailingBackslash("C:\\MSGS"), "C:\\MSGS");
  EXPECT_EQ(StripTrailingBackslash(""), "");
}

TEST(TextHelpers, UpperCaseChangesOnlyAsciiLetters) {
  // The 8-bit byte 0x81 must come through unchanged.
  EXPECT_EQ(UpperCase("general \x81x_1"), "GENERAL \x81X_1");
}
