/*
 * Runs the job that marks old messages as deleted on small message bases and checks what it leaves
 * behind: the header files, the log, the screen and the pauses. A test writes its files first,
 * calls Run, then reads the results back. AreaLine and Boxed build the log lines to expect, so
 * their widths have to follow the job's own layout. The later tests turn to area and companion
 * files that disagree, are empty or are missing, and to a message count too large for sixteen
 * bits.
 */
#include "maintenance/delete_old_messages.h"

#include "bbsdata/message_header.h"
#include "console/program_exit.h"
#include "console/text_helpers.h"
#include "nightly_fixture.h"

namespace {

class DeleteOldMessagesJob : public NightlyJobTest {
 protected:
  void Run() {
    ProcessingAreasWindow();
    DeleteOldMessages(context);
  }
  static std::string AreaLine(std::string_view name, std::string_view rest) {
    // The name is filled with dots on the right to 45 columns, so General Chat gets 33 of them
    // before the blank.
    return Logged('@', PadText(name, 45, '.', 'R') + " " + std::string(rest));
  }
  // A line of the totals box, logged after the first 1.5-second pause.
  static std::string Boxed(std::string_view label, std::string_view value) {
    return Logged(
        '@', "| " + std::string(label) + ": " + PadText(value, 10, ' ', 'R') + "                |",
        9);
  }
};

// The areas of the main fixture: one worked through, one switched off, one
// whose base is missing, one with an empty base.
std::vector<TestArea> FourAreas() {
  // The last argument is the age limit in days, and 0 switches an area off. The colour codes in
  // the first name have to be gone in the log. LOST is the base for which the tests write no
  // header file.
  return {LocalArea("|14General ^1Chat", "GENERAL", 30), LocalArea("Local Chat", "LOCAL", 0),
          LocalArea("Lost Area", "LOST", 10), LocalArea("Empty", "EMPTY", 10)};
}

TEST_F(DeleteOldMessagesJob, MarksWhatIsOlderThanTheLimitAndLogsEveryArea) {
  WriteTestAreas(bbs, FourAreas());
  struct Case {
    const char* what;
    int32_t stamp;
    uint8_t status;
    bool marked;
  };
  // The limit of GENERAL is 30 days and a message must be older than that, so day 30 stays and day
  // 31 is marked. The stamp with day number 0 and the permanent message stay although they are far
  // older.
  const Case cases[] = {
      {"exactly 30 days old", DaysAgo(30), 0, false},
      {"31 days old", DaysAgo(31), 0, true},
      {"written today", DaysAgo(0), 0, false},
      {"day number 0", 6 * 86400, 0, false},
      {"permanent", DaysAgo(400), MessageStatus::Permanent, false},
      {"already deleted", DaysAgo(40), MessageStatus::Deleted, true},
      {"old, bit 7 set", DaysAgo(1000), 0x80, true},
  };
  std::vector<MessageHeader> before;
  for (size_t i = 0; i < std::size(cases); ++i) {
    // The sizes run 10, 20 up to 70, so the log totals tell which messages were counted: 280 in
    // all, and 20 + 60 + 70 = 150 for the three deleted ones, the one deleted beforehand included.
    before.push_back(MakeHeader(cases[i].stamp, cases[i].status, uint16_t(10 * (i + 1))));
  }
  WriteHeaderFile(bbs, "GENERAL", before);
  WriteHeaderFile(bbs, "EMPTY", {});

  Run();

  std::vector<MessageHeader> after = ReadHeaderFile(bbs, "GENERAL");
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < std::size(cases); ++i) {
    MessageHeader want = before[i];
    // Only the Deleted bit of the status byte may change; the 0x80 of the last case has to
    // survive.
    if (cases[i].marked) want.Raw[257] |= MessageStatus::Deleted;
    EXPECT_EQ(after[i].Raw, want.Raw) << cases[i].what;
  }
  const std::vector<std::string> want = {
      Logged('@', "Deleting Messages..."),
      AreaLine("General Chat", "7     3    "),
      AreaLine("Local Chat", "Not Being Processed"),
      AreaLine("Lost Area", "Invalid"),
      AreaLine("Empty", "No Messages"),
      Logged('@', "+--[ TOTALS ]-------------------------------+", 9),
      Boxed("Total Areas   ", "3"),
      Boxed("Total Msgs    ", "7"),
      Boxed("Msgs Deleted  ", "3"),
      Boxed("Original Size ", "280"),
      Boxed("Deleted Size  ", "150"),
      Boxed("New Size      ", "130"),
      Logged('@', "| Time Taken    : 00:00:00                  |", 9),
      Logged('@', "+-------------------------------------------+", 9),
  };
  EXPECT_EQ(LogLines(bbs), want);
  for (size_t i = 5; i < want.size(); ++i) EXPECT_EQ(want[i].size(), 11u + 45u) << want[i];
}

TEST_F(DeleteOldMessagesJob, ShowsOneLinePerAreaAndTheTotalsBox) {
  WriteTestAreas(bbs, FourAreas());
  WriteHeaderFile(bbs, "GENERAL", {MakeHeader(DaysAgo(31)), MakeHeader(DaysAgo(2))});
  WriteHeaderFile(bbs, "EMPTY", {});

  Run();

  // Window columns 57 and 65 are screen columns 59 and 67.
  EXPECT_EQ(ScreenText(7, 3, 24), "Processing: General Ch");
  EXPECT_EQ(ScreenText(7, 59, 68), "2       1 ");
  EXPECT_EQ(ScreenAttr(59, 7), 0x1B);
  EXPECT_EQ(ScreenAttr(67, 7), 0x1C);
  EXPECT_EQ(ScreenText(8, 59, 77), "Not Being Processed");
  EXPECT_EQ(ScreenText(9, 59, 65), "Invalid");
  EXPECT_EQ(ScreenAttr(59, 9), 0x99);  // blinking light blue on blue
  // Only the start of this line is compared, as the title of the totals box lies on the same row
  // from column 23.
  EXPECT_EQ(ScreenText(10, 3, 14), "Processing: ");

  EXPECT_EQ(ScreenText(10, 23, 32), "\xB4 Totals \xC3");
  // MakeHeader gives each message a size of 100 unless told otherwise: two make 200, and one
  // deleted leaves 100.
  const char* labels[] = {"Total Areas   : 3",       "Total Msgs    : 2",   "Msgs Deleted  : 1",
                          "Original Size : 200",     "Deleted Size  : 100", "New Size      : 100",
                          "Time Taken    : 00:00:00"};
  for (int i = 0; i < 7; ++i) {
    std::string label = labels[i];
    EXPECT_EQ(ScreenText(11 + i, 23, 38), label.substr(0, 16));
    EXPECT_EQ(ScreenText(11 + i, 40, 39 + int(label.size()) - 16), label.substr(16));
    EXPECT_EQ(ScreenAttr(40, 11 + i), 0x1C);
  }
  EXPECT_EQ(WhereX(), 1);
  EXPECT_EQ(WhereY(), 25);
  EXPECT_EQ(Clock().Pauses(), (std::vector<int>{1500, 1500}));
}

TEST_F(DeleteOldMessagesJob, StaleCompanionFileStopsAfterItsLastRecord) {
  std::vector<TestArea> areas = {LocalArea("One", "ONE", 5), LocalArea("Two", "TWO", 5)};
  WriteTestAreaFile(bbs, areas);
  // The nine-day-old messages in both areas exceed the limit of 5, so the unmarked one in TWO
  // shows that the job stopped after the single companion record.
  WriteTestCompanionFile(bbs, {areas[0]});
  WriteHeaderFile(bbs, "ONE", {MakeHeader(DaysAgo(9))});
  WriteHeaderFile(bbs, "TWO", {MakeHeader(DaysAgo(9))});

  Run();

  EXPECT_TRUE(ReadHeaderFile(bbs, "ONE")[0].Has(MessageStatus::Deleted));
  EXPECT_FALSE(ReadHeaderFile(bbs, "TWO")[0].Has(MessageStatus::Deleted));
  EXPECT_EQ(ScreenText(8, 23, 55), "You Need To Update TARNBEK.DAT...");
  std::vector<std::string> log = LogLines(bbs);
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[2], Logged('@', "You Need To UpDate TARNBEK.DAT!!!"));
  EXPECT_TRUE(Clock().Pauses().empty());  // no totals
  EXPECT_EQ(WhereY(), 25);
}

TEST_F(DeleteOldMessagesJob, EmptyCompanionFileIsRefusedBeforeAnyArea) {
  std::vector<TestArea> areas = {LocalArea("One", "ONE", 5)};
  WriteTestAreaFile(bbs, areas);
  WriteTestCompanionFile(bbs, {});
  WriteHeaderFile(bbs, "ONE", {MakeHeader(DaysAgo(9))});
  Run();
  EXPECT_FALSE(ReadHeaderFile(bbs, "ONE")[0].Has(MessageStatus::Deleted));
  EXPECT_EQ(LogLines(bbs).back(), Logged('@', "You Need To UpDate TARNBEK.DAT!!!"));
}

TEST_F(DeleteOldMessagesJob, ExtraCompanionRecordsAreIgnored) {
  std::vector<TestArea> areas = {LocalArea("One", "ONE", 0), LocalArea("Two", "TWO", 0)};
  WriteTestAreaFile(bbs, {areas[0]});
  WriteTestCompanionFile(bbs, areas);
  Run();
  std::vector<std::string> log = LogLines(bbs);
  // One heading, one area line and nine box lines: the area file sets how many areas are worked
  // through. The area counts in the total although its limit of 0 switches it off.
  ASSERT_EQ(log.size(), 11u);
  EXPECT_EQ(log[3], Boxed("Total Areas   ", "1"));
}

TEST_F(DeleteOldMessagesJob, EmptyAreaListGivesZeroTotalsAtOnce) {
  WriteTestAreas(bbs, {});
  Run();
  std::vector<std::string> log = LogLines(bbs);
  ASSERT_EQ(log.size(), 10u);
  for (int i = 2; i <= 7; ++i) EXPECT_EQ(log[size_t(i)].substr(29, 1), "0") << log[size_t(i)];
}

TEST_F(DeleteOldMessagesJob, CountsAreSixteenBitAndWrap) {
  WriteTestAreas(bbs, {LocalArea("Big", "BIG", 1)});
  WriteHeaderFile(bbs, "BIG", std::vector<MessageHeader>(33000, MakeHeader(DaysAgo(0))));
  Run();
  std::vector<std::string> log = LogLines(bbs);
  EXPECT_EQ(log[1], AreaLine("Big", "33000 0    "));
  // The total is a signed 16-bit number, 33000 - 65536 = -32536, while the area's own line still
  // shows 33000 and the size, 33000 x 100, does not wrap.
  EXPECT_EQ(log[4], Boxed("Total Msgs    ", "-32536"));
  EXPECT_EQ(log[6], Boxed("Original Size ", "3300000"));
}

TEST_F(DeleteOldMessagesJob, MissingAreaOrCompanionFileEndsTheRun) {
  for (bool haveAreas : {false, true}) {
    // Both files go before each pass, so the second pass has the area file alone. With both
    // missing the log names MBASES.DAT, so that file is reported first.
    std::remove(bbs.HostPath("Data/MBASES.DAT").c_str());
    std::remove(bbs.HostPath("TARNBEK.DAT").c_str());
    if (haveAreas) WriteTestAreaFile(bbs, {});
    try {
      Run();
      ADD_FAILURE() << "the job went on";
    } catch (const ProgramExit& exit) {
      EXPECT_EQ(exit.Level, 1);
    }
    EXPECT_EQ(LogLines(bbs).back(),
              Logged('-', haveAreas ? "File TARNBEK.DAT Invalid OR Missing..."
                                    : "File MBASES.DAT Invalid OR Missing..."));
  }
}

}  // namespace
