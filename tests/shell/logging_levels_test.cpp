#include "shell/logging_levels.h"

#include "console/crt.h"
#include "console/platform/keyboard.h"
#include "menu_fixture.h"

namespace {

class LoggingLevels : public MenuTest {
 protected:
  uint8_t Saved(size_t offset) const { return uint8_t(TwitsDat()[offset]); }
  std::string SavedLogName() const {
    std::string raw = TwitsDat();
    return raw.substr(SettingsLayout::LogFileName + 1, uint8_t(raw[SettingsLayout::LogFileName]));
  }
};

TEST_F(LoggingLevels, DrawsTheSixLines) {
  settings->Record().SetLogFileName("TARNBEK.LOG");
  settings->Record().SetLogToggle(2, 1);
  Keys().Push("\r");
  RunLoggingLevels(context);
  EXPECT_EQ(ScreenText(10, 23, 42), "\xB4 Set Logging Levels");
  EXPECT_EQ(ScreenText(17, 23, 45), "(<CR> Or \"Esc\" To Quit)");
  EXPECT_EQ(ScreenAttr(23, 17), 0x1E);
  EXPECT_EQ(ScreenText(11, 23, 57), "1. (~) Log Twit Filter          No ");
  EXPECT_EQ(ScreenText(12, 23, 57), "2. (!) Log Areas Editor         No ");
  EXPECT_EQ(ScreenText(13, 23, 57), "3. (@) Log Message Deleting     Yes");
  EXPECT_EQ(ScreenText(14, 23, 57), "4. (#) Log AREAS.BBS Import     No ");
  EXPECT_EQ(ScreenText(15, 23, 57), "5. (%) Log Auto-Posting         No ");
  EXPECT_EQ(ScreenText(16, 23, 57), "6. Log File Name        TARNBEK.LOG");
  EXPECT_EQ(ScreenAttr(23, 11), 0x1B);
  EXPECT_EQ(ScreenAttr(26, 11), 0x13);
  EXPECT_EQ(ScreenAttr(55, 13), 0x1B);
  EXPECT_EQ(ScreenAttr(47, 16), 0x1B);
}

TEST_F(LoggingLevels, EachToggleFlipsAndIsSavedAtOnce) {
  const size_t offsets[] = {SettingsLayout::LogTwitFilter, SettingsLayout::LogAreasEditor,
                            SettingsLayout::LogMsgDeleting, SettingsLayout::LogAreasBbsImport,
                            SettingsLayout::LogAutoPosting};
  for (int i = 0; i < 5; ++i) {
    Keys().Push(std::string(1, char('1' + i)));
    // The file already holds the change while the screen waits for the next
    // key; the script ends there, as a sysop who stops typing would.
    EXPECT_THROW(RunLoggingLevels(context), InputEnded);
    EXPECT_EQ(Saved(offsets[i]), 1) << i;
    EXPECT_EQ(ScreenText(11 + i, 55, 57), "Yes");
  }
  Keys().Push("3\x1b");
  RunLoggingLevels(context);
  EXPECT_EQ(Saved(SettingsLayout::LogMsgDeleting), 0);
}

TEST_F(LoggingLevels, EveryKeySavesEvenWithoutAChange) {
  settings->Record().SetLogToggle(0, 1);  // in memory only
  Keys().Push("x");
  EXPECT_THROW(RunLoggingLevels(context), InputEnded);
  EXPECT_EQ(Saved(SettingsLayout::LogTwitFilter), 1);
}

TEST_F(LoggingLevels, EditsTheLogFileName) {
  Keys().Push("6activity.log\r\r");
  RunLoggingLevels(context);
  EXPECT_EQ(SavedLogName(), "ACTIVITY.LOG");
  // Twelve characters end in column 57, starting at column 46.
  EXPECT_EQ(ScreenText(16, 46, 57), "ACTIVITY.LOG");
  EXPECT_EQ(ScreenChar(45, 16), ' ');
}

// A log name that leads to a file of the BBS would append text lines to it;
// the old name stays and TWITS.DAT keeps it, whatever the case.
TEST_F(LoggingLevels, ANameOfABbsFileIsRefused) {
  const std::string oldName = SavedLogName();
  // The name has room for twelve characters: the files of the main directory.
  for (std::string_view name :
       {"renegade.dat", "TWITS.DAT", "tarnbek.dat", "Areas.Bbs", "TARNBEK.DOC", "MSGS\\1.MSG"}) {
    Keys().Push("6" + std::string(name) + "\r\r");
    RunLoggingLevels(context);
    EXPECT_EQ(SavedLogName(), oldName) << name;
  }
  Keys().Push("6TARNBEK.LOG\r\r");
  RunLoggingLevels(context);
  EXPECT_EQ(SavedLogName(), "TARNBEK.LOG");
}

// The refusal's notice is wider than the screen's frame: when the screen is
// drawn again, the menu under it shows as it was, with no piece of the notice.
TEST_F(LoggingLevels, ARefusalLeavesNothingOfItsNoticeBehind) {
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) PutCell(column, row, 0xB1, 0x07);
  }
  Keys().Push("6TWITS.DAT\r");
  EXPECT_THROW(RunLoggingLevels(context), InputEnded);  // waits on the redrawn screen
  // The notice stood over columns 18-62 of rows 10-14, with its shadow to
  // the right and below; the screen's frame covers columns 21-59 of rows 10-17.
  for (int row = 10; row <= 15; ++row) {
    EXPECT_EQ(ShownText(row, 18, 20), "\xB1\xB1\xB1") << "row " << row;
    EXPECT_EQ(Shown().At(62, row).Ch, 0xB1) << "row " << row;
    EXPECT_EQ(Shown().At(63, row).Attr, 0x07) << "row " << row;
  }
  EXPECT_EQ(ShownText(10, 23, 42), "\xB4 Set Logging Levels");
}

TEST_F(LoggingLevels, EscapeInTheNameKeepsIt) {
  settings->Record().SetLogFileName("OLD.LOG");
  Keys().Push("6NEW\x1b\r");
  RunLoggingLevels(context);
  EXPECT_EQ(SavedLogName(), "OLD.LOG");
}

TEST_F(LoggingLevels, AnEmptyNameSwitchesLoggingOff) {
  settings->Record().SetLogFileName("OLD.LOG");
  Keys().Push("6\x19\r\r");
  RunLoggingLevels(context);
  EXPECT_EQ(SavedLogName(), "");
  EXPECT_EQ(settings->Record().Log().FileName, "");
}

TEST_F(LoggingLevels, TheNameFieldIsShaded) {
  settings->Record().SetLogFileName("A.LOG");
  Keys().Push("6");
  Keys().Push("\x19");
  EXPECT_THROW(RunLoggingLevels(context), InputEnded);
  EXPECT_EQ(ScreenText(16, 46, 57), std::string(12, '\xB0'));
  EXPECT_EQ(ScreenAttr(46, 16), 0x1F);
}

}  // namespace
