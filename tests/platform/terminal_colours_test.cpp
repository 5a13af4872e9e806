// The attribute byte on a curses terminal.
#include <gtest/gtest.h>

#include <set>

#include "console/platform/display.h"

#define NCURSES_NOMACROS
#include <ncurses.h>

namespace {

TEST(TerminalColours, SchemeFollowsWhatTheTerminalHas) {
  EXPECT_EQ(ChooseTerminalColours(true, 256, 65536), TerminalColours::Sixteen);
  EXPECT_EQ(ChooseTerminalColours(true, 16, 256), TerminalColours::Sixteen);
  // The sixteen-colour scheme uses pairs 1 to 128, and a terminal with 128 pairs numbers them 0 to
  // 127, one short. The eight-colour scheme uses 0 to 63, so 64 pairs are enough and 32 are not.
  EXPECT_EQ(ChooseTerminalColours(true, 16, 128), TerminalColours::Eight);
  EXPECT_EQ(ChooseTerminalColours(true, 8, 64), TerminalColours::Eight);
  EXPECT_EQ(ChooseTerminalColours(true, 8, 32), TerminalColours::None);
  EXPECT_EQ(ChooseTerminalColours(false, 256, 65536), TerminalColours::None);
}

TEST(TerminalColours, SixteenColours) {
  struct Case {
    uint8_t attr;
    short fg, bg;
    bool blink;
  };
  // The low four bits give the foreground, bits 4 to 6 the background and bit 7 the blink. The PC
  // and curses number red and blue the other way round: 0x4E has background 4, which is COLOR_RED
  // (1), and foreground 14, which is COLOR_YELLOW + 8 (11).
  for (const Case& c : {
           Case{0x07, COLOR_WHITE, COLOR_BLACK, false},     // light grey on black
           Case{0x1F, COLOR_WHITE + 8, COLOR_BLUE, false},  // white on blue
           Case{0x4E, COLOR_YELLOW + 8, COLOR_RED, false},  // yellow on red
           Case{0x31, COLOR_BLUE, COLOR_CYAN, false},       // blue on cyan
           Case{0x66, COLOR_YELLOW, COLOR_YELLOW, false},   // brown on brown
           Case{0x8C, COLOR_RED + 8, COLOR_BLACK, true},    // blinking light red
           Case{0xF0, COLOR_BLACK, COLOR_WHITE, true},      // bit 7 blinks, bg stays grey
       }) {
    CellLook look = LookOfAttribute(c.attr, TerminalColours::Sixteen);
    EXPECT_EQ(look.Foreground, c.fg) << std::hex << int(c.attr);
    EXPECT_EQ(look.Background, c.bg) << std::hex << int(c.attr);
    EXPECT_EQ(look.Blink, c.blink) << std::hex << int(c.attr);
    // Here brightness is carried by colours 8 to 15, so Bold is not needed.
    EXPECT_FALSE(look.Bold);
  }
}

TEST(TerminalColours, EightColoursWithBold) {
  CellLook look = LookOfAttribute(0x1F, TerminalColours::Eight);
  EXPECT_EQ(look.Foreground, COLOR_WHITE);
  EXPECT_EQ(look.Background, COLOR_BLUE);
  EXPECT_TRUE(look.Bold);
  // The common light grey on black is pair 0, the one pair curses never changes.
  EXPECT_EQ(LookOfAttribute(0x07, TerminalColours::Eight).Pair, 0);
}

TEST(TerminalColours, EachColourCombinationHasItsOwnPair) {
  for (auto [scheme, first, last] :
       {std::tuple{TerminalColours::Sixteen, 1, 128}, std::tuple{TerminalColours::Eight, 0, 63}}) {
    std::set<short> pairs;
    std::set<std::pair<short, short>> colours;
    // Stops before bit 7, which changes only the blink. The 128 attributes give 16 x 8 = 128
    // colour combinations, or 8 x 8 = 64 when brightness becomes Bold.
    for (int attr = 0; attr < 0x80; ++attr) {
      CellLook look = LookOfAttribute(uint8_t(attr), scheme);
      EXPECT_GE(look.Pair, first);
      EXPECT_LE(look.Pair, last);
      pairs.insert(look.Pair);
      colours.insert({look.Foreground, look.Background});
    }
    EXPECT_EQ(pairs.size(), colours.size());
    // With the range checks above, this shows that no pair number in the range goes unused.
    EXPECT_EQ(int(pairs.size()), last - first + 1);
  }
}

TEST(TerminalColours, WithoutColoursBarsAreReversed) {
  EXPECT_TRUE(LookOfAttribute(0x70, TerminalColours::None).Reverse);
  EXPECT_FALSE(LookOfAttribute(0x0F, TerminalColours::None).Reverse);
  EXPECT_TRUE(LookOfAttribute(0x0F, TerminalColours::None).Bold);
}

}  // namespace
