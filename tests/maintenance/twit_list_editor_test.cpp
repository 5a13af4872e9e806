/*
 * Feeds prepared keys to the twit list editor and checks the names in TWITS.DAT, the highlighted
 * row and the screen. Keys have to be queued before the editor starts, because it reads them until
 * it quits or runs out, and running out throws InputEnded. Some tests use that exception to stop
 * the editor in the middle of its work.
 */
#include "maintenance/twit_list_editor.h"

#include <optional>

#include "bbsdata/settings_record.h"
#include "console/keys.h"
#include "console/platform/keyboard.h"
#include "support/bbs_job_test.h"
#include "support/screen_text.h"
#include "support/temp_bbs.h"

namespace {

constexpr uint8_t kBarKey = 0x3A;

class TwitListEditor : public BbsJobTest {
 protected:
  TwitListEditor() : BbsJobTest(false) {}
  // Twit names as they stand in TWITS.DAT: the 37-byte slot.
  std::string SavedSlot(int slot) const {
    return bbs.ReadFile("TWITS.DAT").substr(37 * size_t(slot), 37);
  }
  std::string SavedName(int slot) const {
    std::string raw = SavedSlot(slot);
    return raw.substr(1, uint8_t(raw[0]));
  }
  // The row highlighted when the editor last waited for a key.
  int ShownBarRow() {
    // Column 23 holds the item's digit or the Q, and its attribute gives the bar away. Rows 10 to
    // 19 are the slots, row 20 is Quit, and 0 means that no row is highlighted.
    const VideoMemory& shown = dynamic_cast<MemoryDisplay&>(ThePlatform().Screen()).Shown;
    for (int row = 10; row <= 20; ++row) {
      if (shown.At(23, row).Attr == kBarKey) return row;
    }
    return 0;
  }
  void Ext(uint8_t scan) { Keys().PushExtended(scan); }
};

TEST_F(TwitListEditor, DrawsTheTenSlotsAndQuit) {
  settings->Record().SetTwitName(3, "JOE BLOW");
  settings->Save();
  Keys().Push("Q");
  RunTwitListEditor(context);
  EXPECT_EQ(ScreenText(9, 23, 36), "\xB4 Twit Listing");
  EXPECT_EQ(ScreenText(10, 22, 24), " 0 ");
  EXPECT_EQ(ScreenText(13, 22, 33), " 3 JOE BLOW ");
  EXPECT_EQ(ScreenText(19, 22, 24), " 9 ");
  EXPECT_EQ(ScreenText(20, 22, 49), " Q Quit; Return to Main Menu");
  EXPECT_EQ(ShownBarRow(), 10);
  EXPECT_EQ(WhereX(), 1);
  EXPECT_EQ(WhereY(), 24);
}

// The digit decides, not the bar: the bar stands on slot 2 when 7 is typed, then moves to row 17.
TEST_F(TwitListEditor, DigitEditsThatSlotAndHighlightsIt) {
  Ext(ScanCode::kDown);
  Ext(ScanCode::kDown);  // item 2
  Keys().Push("7joe blow\r");
  Keys().Push("\x1b");
  RunTwitListEditor(context);
  EXPECT_EQ(SavedName(7), "JOE BLOW");  // stored in capitals
  EXPECT_EQ(SavedName(2), "");
  EXPECT_EQ(ShownBarRow(), 17);
  // The rest of the slot holds blanks.
  EXPECT_EQ(SavedSlot(7).substr(9), std::string(28, ' '));
}

TEST_F(TwitListEditor, EachEditIsSavedBeforeTheNextKey) {
  Keys().Push("1SPAMMER\r");
  EXPECT_THROW(RunTwitListEditor(context), InputEnded);
  EXPECT_EQ(SavedName(1), "SPAMMER");
  EXPECT_EQ(ScreenText(11, 25, 31), "SPAMMER");
}

TEST_F(TwitListEditor, EscapeKeepsTheOldName) {
  settings->Record().SetTwitName(4, "OLD NAME");
  settings->Save();
  // Escape inside the field drops the typed text and leaves only the field, so Q is still needed
  // to quit.
  Keys().Push("4NEW\x1bQ");
  RunTwitListEditor(context);
  EXPECT_EQ(SavedName(4), "OLD NAME");
}

TEST_F(TwitListEditor, ClearingASlotFreesIt) {
  settings->Record().SetTwitName(0, "A LONGER OLD NAME");
  settings->Save();
  Keys().Push("0\x19\rQ");
  RunTwitListEditor(context);
  // Ctrl-Y empties the field. The old letters are overwritten with blanks, not merely hidden by a
  // length of 0.
  EXPECT_EQ(SavedSlot(0), std::string(1, '\0') + std::string(36, ' '));
}

TEST_F(TwitListEditor, ThirtySixCharactersAreKept) {
  const std::string name(40, 'X');
  Keys().Push("5" + name + "\rQ");
  RunTwitListEditor(context);
  EXPECT_EQ(SavedName(5), std::string(36, 'X'));
}

TEST_F(TwitListEditor, EditFieldIsShadedCyanOnBlue) {
  Keys().Push("6");
  Keys().Push("\x19");
  EXPECT_THROW(RunTwitListEditor(context), InputEnded);
  EXPECT_EQ(ScreenText(16, 25, 60), std::string(36, '\xB0'));
  EXPECT_EQ(ScreenAttr(25, 16), 0x13);
}

TEST_F(TwitListEditor, BarWrapsAndEnterOnQuitLeaves) {
  Ext(ScanCode::kUp);  // item 0 to Quit
  Keys().Push("\r");
  RunTwitListEditor(context);
  EXPECT_EQ(ShownBarRow(), 20);
  EXPECT_EQ(Keys().Left(), 0u);

  // The second run starts with the bar on item 0 again; otherwise Up and Down would end on row 20.
  Ext(ScanCode::kUp);
  Ext(ScanCode::kDown);  // Quit back to item 0
  Keys().Push("Q");
  RunTwitListEditor(context);
  EXPECT_EQ(ShownBarRow(), 10);
}

TEST_F(TwitListEditor, ReloadsTheSettingsOnEntry) {
  SettingsFile other = SettingsFile::Load("TWITS.DAT");
  other.Record().SetTwitName(9, "FROM DISK");
  other.Save();
  other.Close();
  Keys().Push("Q");
  RunTwitListEditor(context);
  EXPECT_EQ(settings->Record().TwitName(9), "FROM DISK");
  EXPECT_EQ(ScreenText(19, 25, 33), "FROM DISK");
}

}  // namespace
