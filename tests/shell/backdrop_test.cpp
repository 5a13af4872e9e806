#include "shell/backdrop.h"

#include "support/console_fixture.h"
#include "support/screen_text.h"

namespace {

using Backdrop = ConsoleTest;

// The title row's text between its two blocks.
std::string TitleRow(std::string_view text) {
  return std::string(text) + std::string(78 - text.size(), ' ');
}

TEST_F(Backdrop, ImageAndDate) {
  ShowBackdrop();
  EXPECT_EQ(ThePlatform().Cursor, CursorShape::Hidden);
  EXPECT_EQ(ScreenText(1), "\xDA" + std::string(78, '\xC4') + "\xBF");
  EXPECT_EQ(ScreenText(2),
            "\xDB" + TitleRow("Tarnbek - v2.01 - For Use With Renegade BBS Software") + "\xDB");
  EXPECT_EQ(ScreenText(4), "\xDB" + std::string(79, ' '));
  EXPECT_EQ(ScreenText(5), "\xC0" + std::string(78, '\xC4') + "\xD9");
  for (int row = 6; row <= 24; ++row) EXPECT_EQ(ScreenText(row), std::string(80, '\xB1'));
  // Rows 1-5: blue frame and blocks; the title white, row 3 yellow, row 4
  // light blue on blue.
  EXPECT_EQ(ScreenAttr(1, 1), 0x01);
  EXPECT_EQ(ScreenAttr(1, 2), 0x01);
  EXPECT_EQ(ScreenAttr(2, 2), 0x1F);
  EXPECT_EQ(ScreenAttr(40, 3), 0x1E);
  EXPECT_EQ(ScreenAttr(80, 4), 0x19);
  EXPECT_EQ(ScreenAttr(10, 12), 0x07);
  // Row 25: the status text and the date, which ends in column 79. The
  // status row names 2.00 on purpose while the title names 2.01: it is the
  // backdrop's fixed text, not the program's version, and must not follow it.
  EXPECT_EQ(ScreenText(25, 1, 16), "\xC4 TARNBEK v2.00 ");
  EXPECT_EQ(ScreenAttr(3, 25), 0x09);
  EXPECT_EQ(ScreenAttr(17, 25), 0x01);
  EXPECT_EQ(ScreenText(25, 62, 80), " Tue Dec 22, 2026 \xC4");
  EXPECT_EQ(ScreenAttr(62, 25), 0x03);
  EXPECT_EQ(ScreenAttr(79, 25), 0x03);
  EXPECT_EQ(ScreenAttr(80, 25), 0x01);
}

}  // namespace
