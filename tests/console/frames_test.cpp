/*
 * Checks the drawing of frames, progress bars, notices and menu items by reading characters and
 * colour attributes back from the screen, and the moves of the menu highlight by their index
 * alone. ScreenChar and ScreenAttr take the column first, while ScreenText takes the row and then
 * the first and last column. An attribute holds the background in its high digit and the
 * foreground in its low one.
 */
#include "console/frames.h"

#include "console/keys.h"
#include "console/menu_table.h"
#include "support/console_fixture.h"
#include "support/screen_text.h"

using Frames = ConsoleTest;

TEST_F(Frames, FrameWithTitleAndShadow) {
  VideoMemory& video = ThePlatform().Video();
  // A background with its own character and colour: a shadow that wrote characters instead of only
  // darkening them would show.
  video.Fill({0xB1, 0x07});
  DrawStandardFrame("Test", {21, 11, 57, 13});
  // Light edges top and left, dark edges bottom and right, on blue.
  EXPECT_EQ(ScreenChar(21, 11), 0xDA);
  EXPECT_EQ(ScreenAttr(21, 11), 0x19);
  EXPECT_EQ(ScreenChar(57, 11), 0xBF);
  EXPECT_EQ(ScreenAttr(57, 11), 0x10);
  EXPECT_EQ(ScreenChar(21, 12), 0xB3);
  EXPECT_EQ(ScreenAttr(21, 12), 0x19);
  EXPECT_EQ(ScreenChar(57, 12), 0xB3);
  EXPECT_EQ(ScreenAttr(57, 12), 0x10);
  EXPECT_EQ(ScreenChar(21, 13), 0xC0);
  EXPECT_EQ(ScreenAttr(21, 13), 0x19);
  EXPECT_EQ(ScreenChar(40, 13), 0xC4);
  EXPECT_EQ(ScreenAttr(40, 13), 0x10);
  EXPECT_EQ(ScreenChar(57, 13), 0xD9);
  EXPECT_EQ(ScreenChar(30, 12), ' ');
  EXPECT_EQ(ScreenAttr(30, 12), 0x10);
  // The title: corner, then "┤ Test ├" from column left + 2.
  EXPECT_EQ(ScreenText(11, 21, 30), "\xDA\xC4\xB4 Test \xC3");
  // The brackets at columns 23 and 30 keep the colour of the light edge; only the title between
  // them has its own.
  EXPECT_EQ(ScreenAttr(23, 11), 0x19);
  EXPECT_EQ(ScreenAttr(25, 11), 0x1A);
  EXPECT_EQ(ScreenAttr(30, 11), 0x19);
  // Shadow: columns 58-59 of rows 12-13 and columns 23-59 of row 14 darken,
  // their characters stay; row 11 and column 22 of row 14 do not.
  for (int row : {12, 13}) {
    for (int column : {58, 59}) {
      EXPECT_EQ(ScreenAttr(column, row), 0x08) << column << "," << row;
      EXPECT_EQ(ScreenChar(column, row), 0xB1);
    }
  }
  EXPECT_EQ(ScreenAttr(58, 11), 0x07);
  EXPECT_EQ(ScreenAttr(22, 14), 0x07);
  // The shadow is the frame moved two columns right and one row down: columns 21-57 become 23-59.
  for (int column = 23; column <= 59; ++column) EXPECT_EQ(ScreenAttr(column, 14), 0x08);
  EXPECT_EQ(ScreenAttr(60, 14), 0x07);
}

TEST_F(Frames, NoTitleKeepsTheTopEdgeWhole) {
  DrawStandardFrame({32, 11, 45, 13});
  EXPECT_EQ(ScreenText(11, 32, 45), "\xDA" + std::string(12, '\xC4') + "\xBF");
  // The cursor ends on the frame's upper left corner.
  EXPECT_EQ(WhereX(), 32);
  EXPECT_EQ(WhereY(), 11);
}

TEST_F(Frames, TitleStartsTwoColumnsIn) {
  DrawStandardFrame("Removing", {17, 8, 61, 21});
  EXPECT_EQ(ScreenChar(19, 8), 0xB4);
}

TEST_F(Frames, ProgressBars) {
  DrawProgressBar(10, 5, ProgressBarSize::Cells25);
  EXPECT_EQ(ScreenText(5, 10, 34), std::string(25, '\xB0'));
  EXPECT_EQ(ScreenAttr(10, 5), 0x0B);
  // The scale is as wide as the bar: 2 + 9 + 3 + 7 + 4 = 25 cells.
  EXPECT_EQ(ScreenText(6, 10, 34),
            "0%" + std::string(9, '\xF9') + "50%" + std::string(7, '\xF9') + "100%");
  EXPECT_EQ(ScreenAttr(10, 6), 0x0F);
  FillProgressBar(10, 5, 3);
  EXPECT_EQ(ScreenText(5, 10, 14), "\xDB\xDB\xDB\xB0\xB0");
  // Only the foreground is compared here; the background is left open.
  EXPECT_EQ(ScreenAttr(10, 5) & 0x0F, 14);

  DrawProgressBar(15, 10, ProgressBarSize::Cells50);
  std::string scale = ScreenText(11, 15, 64);
  // Again the width of the bar: 2 + 21 + 3 + 20 + 4 = 50.
  EXPECT_EQ(scale, "0%" + std::string(21, '\xF9') + "50%" + std::string(20, '\xF9') + "100%");
}

TEST_F(Frames, ProgressBarSetFillsAndEmptiesAgain) {
  // Sets the background to 1, which is why both parts of the bar read 0x1_ below.
  SetColours(1, 7);
  DrawProgressBar(5, 18, ProgressBarSize::Cells25);
  SetProgressBar(5, 18, ProgressBarSize::Cells25, 10);
  EXPECT_EQ(ScreenText(18, 5, 29), std::string(10, '\xDB') + std::string(15, '\xB0'));
  EXPECT_EQ(ScreenAttr(5, 18), 0x1E);
  // Column 15 is the first empty cell after ten filled ones.
  EXPECT_EQ(ScreenAttr(15, 18), 0x1B);
  // A lower value must empty cells 3 to 10 again, not just fill the first two.
  SetProgressBar(5, 18, ProgressBarSize::Cells25, 2);
  EXPECT_EQ(ScreenText(18, 5, 29), std::string(2, '\xDB') + std::string(23, '\xB0'));
  SetProgressBar(5, 18, ProgressBarSize::Cells25, 40);  // more than the bar holds
  // One column more than the bar is read, to show that 40 stops at 25 cells; below, -1 counts as
  // 0.
  EXPECT_EQ(ScreenText(18, 5, 30), std::string(25, '\xDB') + " ");
  SetProgressBar(5, 18, ProgressBarSize::Cells25, -1);
  EXPECT_EQ(ScreenText(18, 5, 29), std::string(25, '\xB0'));
}

TEST_F(Frames, MissingFileNoticeShowsForTwoSeconds) {
  MissingFileNotice("USERS.DAT");
  EXPECT_EQ(ScreenText(12, 23, 53), "Invalid Or Missing USERS.DAT...");
  EXPECT_EQ(ScreenAttr(23, 12), 0x1F);
  // "Invalid Or Missing " takes 19 columns from 23 on, so the name starts at 42 in its own colour.
  EXPECT_EQ(ScreenAttr(42, 12), 0x1E);
  // The pause is read from the test's clock, in milliseconds.
  EXPECT_EQ(Clock().Pauses(), std::vector<int>{2000});
}

TEST_F(Frames, MenuItemBarCoversWidthPlusOneColumns) {
  // Empties the table, so that the item added next has index 0.
  ClearMenu();
  AddMenuItem('1', "Edit Twit Listing", 38, 37, 8);
  DrawItemHighlighted(0);
  EXPECT_EQ(ScreenText(8, 37, 56), " 1 Edit Twit Listing");
  EXPECT_EQ(ScreenAttr(37, 8), 0x3A);
  EXPECT_EQ(ScreenAttr(40, 8), 0x31);
  // With width 38 the bar covers columns 37 to 75, which is 39 columns; 76 is the first one
  // outside.
  EXPECT_EQ(ScreenAttr(75, 8), 0x31);
  EXPECT_NE(ScreenAttr(76, 8), 0x31);
  DrawItemNormal(0);
  EXPECT_EQ(ScreenAttr(38, 8), 0x1B);
  EXPECT_EQ(ScreenAttr(75, 8), 0x13);
}

// Left moves like up and right like down. PgDn is no move in the menu and leaves the highlight
// where it is.
TEST(MenuMoves, WrapBothWays) {
  EXPECT_EQ(MoveHighlight(0, MenuMoveFor(ScanCode::kUp), 8), 7u);
  EXPECT_EQ(MoveHighlight(7, MenuMoveFor(ScanCode::kDown), 8), 0u);
  EXPECT_EQ(MoveHighlight(3, MenuMoveFor(ScanCode::kLeft), 8), 2u);
  EXPECT_EQ(MoveHighlight(3, MenuMoveFor(ScanCode::kRight), 8), 4u);
  EXPECT_EQ(MoveHighlight(3, MenuMoveFor(ScanCode::kPgDn), 8), 3u);
}
