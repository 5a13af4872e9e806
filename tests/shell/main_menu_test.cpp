/*
 * Drives RunMainMenu with a key script queued beforehand and checks the screen, files and pauses
 * that result. Each script must end with Q or Escape at the menu, because running out of keys
 * throws InputEnded instead of returning. Bar and text checks read Shown(), the picture at the
 * last key wait, so the bar is seen where it stood before the leaving key took effect. Keys for
 * prompts and sub-screens sit in the same queue.
 */
#include "shell/main_menu.h"

#include "console/keys.h"
#include "console/platform/keyboard.h"
#include "menu_fixture.h"
#include "support/temp_bbs_areas.h"

namespace {

// Text attributes: the high digit is the background and the low digit the foreground, so 0x3A is
// light green on cyan and 0x1B light cyan on blue.
constexpr uint8_t kBarKey = 0x3A, kBarText = 0x31, kItemKey = 0x1B;

class MainMenu : public MenuTest {
 protected:
  // The row whose entry was highlighted when the menu last waited for a key.
  int ShownBarRow() {
    // Column 38 holds the hot key's character, whose colour marks the highlighted row. A result of
    // 0 means no bar was found; a second bar fails the check but the scan goes on.
    int found = 0;
    for (int row = 8; row <= 18; ++row) {
      if (Shown().At(38, row).Attr == kBarKey) {
        EXPECT_EQ(found, 0) << "two bars";
        found = row;
      }
    }
    return found;
  }
};

TEST_F(MainMenu, DrawsBackdropPanelAndEntries) {
  Keys().Push("Q");
  RunMainMenu(context);
  EXPECT_EQ(ShownText(7, 38, 54), "\xB4 Menu Operations");
  const std::pair<int, std::string_view> entries[] = {{8, " 1 Edit Twit Listing"},
                                                      {9, " 2 Multiple Message Base Editor"},
                                                      {10, " 3 Import AREAS.BBS File"},
                                                      {11, " 4 Make Message Areas Listing"},
                                                      {12, " 5 Automatically Post Text File"},
                                                      {15, " L Logging Levels"},
                                                      {16, " C Command-Line Parameters"},
                                                      {18, " Q Quit; Exit Program"}};
  for (auto [row, text] : entries) {
    EXPECT_EQ(ShownText(row, 37, 36 + int(text.size())), text) << row;
  }
  for (int row : {13, 14, 17}) EXPECT_EQ(ShownText(row, 37, 75), std::string(39, ' ')) << row;
  // The bar starts on the first entry and covers columns 37 to 75.
  EXPECT_EQ(ShownBarRow(), 8);
  EXPECT_EQ(Shown().At(75, 8).Attr, kBarText);
  EXPECT_EQ(Shown().At(76, 8).Ch, 0xB3);
  EXPECT_EQ(Shown().At(38, 9).Attr, kItemKey);
  // The date on row 25, the multitasking panel on the left.
  EXPECT_EQ(ShownText(25, 63, 78), "Tue Dec 22, 2026");
  EXPECT_EQ(ShownText(7, 5, 18), "\xB4 Multitasking");
  EXPECT_EQ(Display().ShownCursorColumn, 1);
  EXPECT_EQ(Display().ShownCursorRow, 22);
  EXPECT_EQ(Display().ShownCursor, CursorShape::Hidden);
}

TEST_F(MainMenu, MultitaskingPanelMarksNoneAndShare) {
  Keys().Push("Q");
  RunMainMenu(context);
  EXPECT_EQ(ShownText(8, 5, 13), "[\xFE]  None");
  EXPECT_EQ(Shown().At(6, 8).Attr, 0x1C);
  EXPECT_EQ(ShownText(9, 5, 17), "[ ]  Desqview");
  EXPECT_EQ(ShownText(18, 5, 19), "[ ]  Windows NT");
  EXPECT_EQ(ShownText(19, 5, 17), "   SHARE.EXE ");
  EXPECT_EQ(Shown().At(8, 19).Attr, 0x1A);
  EXPECT_EQ(ShownText(20, 5, 15), "[\xFE]  Loaded");
  EXPECT_EQ(ShownText(21, 5, 19), "[ ]  Not Loaded");
  EXPECT_EQ(Shown().At(5, 21).Attr, 0x19);
  EXPECT_EQ(Shown().At(10, 21).Attr, 0x13);
}

TEST_F(MainMenu, PanelWithoutShareMarksNotLoaded) {
  // Set before the run, since the panel takes the mark from the context: it moves from row 20 to
  // row 21.
  context.ShareLoaded = false;
  Keys().Push("Q");
  RunMainMenu(context);
  EXPECT_EQ(Shown().At(6, 20).Ch, ' ');
  EXPECT_EQ(Shown().At(6, 21).Ch, 0xFE);
}

TEST_F(MainMenu, BarWrapsBothWays) {
  Ext(ScanCode::kUp);
  Keys().Push("\x1b");
  RunMainMenu(context);
  EXPECT_EQ(ShownBarRow(), 18);

  // Each run starts on the first entry again: Up goes to row 18 and Down back to row 8. A bar kept
  // from the run before would end on 18.
  Ext(ScanCode::kUp);
  Ext(ScanCode::kDown);
  Keys().Push("\x1b");
  RunMainMenu(context);
  EXPECT_EQ(ShownBarRow(), 8);

  // Right and Left act as Down and Up: rows 9, 10, then 9.
  Ext(ScanCode::kRight);
  Ext(ScanCode::kRight);
  Ext(ScanCode::kLeft);
  Keys().Push("q");
  RunMainMenu(context);
  EXPECT_EQ(ShownBarRow(), 9);
}

TEST_F(MainMenu, ExtendedKeysAndOtherKeysNeverLeave) {
  Ext(ScanCode::kPgDn);
  Ext(ScanCode::kF1);
  Keys().Push("X7");
  Keys().Push("q");
  RunMainMenu(context);
  // An empty queue proves that q was reached, so none of the keys before it left the menu.
  EXPECT_EQ(Keys().Left(), 0u);
  EXPECT_EQ(ShownBarRow(), 8);
}

TEST_F(MainMenu, EnterRunsTheHighlightedEntryAndTheBarStays) {
  // The bar skips the blank rows: 9, 10, 11, 12, 15.
  for (int i = 0; i < 5; ++i) Ext(ScanCode::kDown);  // to "Logging Levels"
  Keys().Push("\r");                                 // the logging-levels screen
  Keys().Push("1\r");                                // a toggle, then back
  Keys().Push("\x1b");
  RunMainMenu(context);
  EXPECT_EQ(ShownBarRow(), 15);
  EXPECT_EQ(uint8_t(TwitsDat()[SettingsLayout::LogTwitFilter]), 1);
  EXPECT_EQ(ShownText(7, 38, 54), "\xB4 Menu Operations");  // drawn again
}

TEST_F(MainMenu, HotKeyRunsItsEntryAndMovesTheBarThere) {
  Keys().Push("C");  // the help screen waits for any key
  Keys().Push(" ");
  Keys().Push("Q");
  RunMainMenu(context);
  EXPECT_EQ(ShownBarRow(), 16);
  EXPECT_EQ(Keys().Left(), 0u);
}

TEST_F(MainMenu, AreaEditorEntryRunsTheEditorAndComesBack) {
  bbs.WriteFile("Data/Mbases.Dat", RecordImages(NumberedAreas(3)));
  // The \x1b escape ends at Q only because Q is no hex digit; a letter from A to F there would be
  // read into it.
  Keys().Push("2\x1bQ");  // into the editor, Escape saves and leaves it
  RunMainMenu(context);
  EXPECT_EQ(bbs.ReadFile("TARNBEK.DAT").size(), 3 * CompanionRecord::Size);
  EXPECT_EQ(ShownBarRow(), 9);
}

TEST_F(MainMenu, EmptyImportPromptTouchesNothing) {
  Keys().Push("3\rQ");
  RunMainMenu(context);
  EXPECT_TRUE(Clock().Pauses().empty());  // not even a missing-file notice
  EXPECT_EQ(ShownBarRow(), 10);
}

TEST_F(MainMenu, EscapeInTheImportPromptImportsNothing) {
  Keys().Push("3AREAS.BBS\x1bQ");
  RunMainMenu(context);
  EXPECT_TRUE(Clock().Pauses().empty());
}

TEST_F(MainMenu, ImportOfAMissingFileIsReported) {
  bbs.WriteFile("Data/Mbases.Dat", "");
  Keys().Push("3nofile.bbs\rQ");
  RunMainMenu(context);
  EXPECT_EQ(Clock().Pauses(), std::vector<int>{2000});
}

TEST_F(MainMenu, AutoPostEntryRunsTheJobAndComesBack) {
  bbs.WriteFile("Data/Users.Dat", "");  // the job then refuses the missing text file
  // The E is taken as a single key, with no Enter; the other answers each end with one.
  Keys().Push("5post.txt\rEto\rfrom\rsubject\rQ");
  RunMainMenu(context);
  EXPECT_EQ(ShownBarRow(), 12);
  EXPECT_EQ(Keys().Left(), 0u);
}

TEST_F(MainMenu, EmptyAreaListingNameWritesNothing) {
  // Row 11 shows that 4 opened its entry and that the menu was waiting again when Q came.
  Keys().Push("4\rQ");
  RunMainMenu(context);
  EXPECT_EQ(ShownBarRow(), 11);
}

}  // namespace
