/*
 * Checks that pipe codes change the text attribute without reaching the screen, and that written
 * text stays inside its window.
 */
#include "console/pipe_output.h"

#include "support/console_fixture.h"
#include "support/screen_text.h"

using PipeOutput = ConsoleTest;

TEST_F(PipeOutput, CodesSetColoursAndAreNeverWritten) {
  struct Case {
    std::string text;
    std::string want;   // the characters written from column 1
    uint8_t firstAttr;  // attribute of the first written character
    uint8_t endAttr;    // the attribute afterwards
  };
  // A bar takes up to two characters with it whatever they are: "|3xz" leaves "z" and no colour
  // change. "| 3" counts as 3, "|1" at the end as 1, and 99 is dropped without effect.
  for (const Case& c : {
           Case{"|14Yes|07", "Yes", 0x0E, 0x07},
           Case{"|99x", "x", 0x07, 0x07},
           Case{"|1", "", 0x07, 0x01},
           Case{"|17|11 1 ", " 1 ", 0x1B, 0x1B},
           Case{"| 3ab", "ab", 0x03, 0x03},
           Case{"|3xz", "z", 0x07, 0x07},
           Case{"", "", 0x07, 0x07},
       }) {
    ResetConsole();
    ClearScreen();
    WritePiped(c.text);
    EXPECT_EQ(ScreenText(1, 1, int(c.want.size())), c.want) << c.text;
    EXPECT_EQ(WhereX(), 1 + int(c.want.size())) << c.text;
    // With nothing written there is no first character whose colour could be checked.
    if (!c.want.empty()) {
      EXPECT_EQ(ScreenAttr(1, 1), c.firstAttr) << c.text;
    }
    EXPECT_EQ(TextAttr(), c.endAttr) << c.text;
  }
}

TEST_F(PipeOutput, ForegroundCodeClearsBlinkBackgroundKeepsIt) {
  SetTextAttr(0x8F);
  // 20 - 16 = 4 goes into the background bits, so 0x8F becomes 0xCF; |02 then gives 0x42, with
  // blink gone.
  WritePiped("|20");
  EXPECT_EQ(TextAttr(), 0xCF);
  WritePiped("|02");
  EXPECT_EQ(TextAttr(), 0x42);
}

TEST_F(PipeOutput, LineEndWrapAndScrollStayInTheWindow) {
  SetWindow(3, 7, 12, 8);
  WritePipedLine("");
  EXPECT_EQ(WhereX(), 3);
  EXPECT_EQ(WhereY(), 8);
  WritePiped("0123456789AB");  // wraps after column 12 and scrolls the window
  EXPECT_EQ(ScreenText(7, 3, 12), "0123456789");
  EXPECT_EQ(ScreenText(8, 3, 12), "AB        ");
  EXPECT_EQ(ScreenText(8, 1, 2), "  ");
  EXPECT_EQ(WhereX(), 5);
}
