/*
 * Runs the nightly deletion by age over small message bases on disk and checks what it leaves in
 * the headers, the log, on the screen and in the pauses. A job test puts its files in place first,
 * calls Run, and then reads the results back. A full run logs a heading, one line per area and
 * nine lines of totals box, and the tests pick log lines by that fixed order. A run that is
 * refused stops short of the box. The CountField test needs no fixture and checks the number
 * format alone.
 */
#include "maintenance/delete_old_messages.h"

#include <chrono>
#include <filesystem>

#include "bbsdata/message_header.h"
#include "console/platform/test_seam.h"
#include "console/program_exit.h"
#include "console/test_seam.h"
#include "console/text_helpers.h"
#include "maintenance/header_marking.h"
#include "nightly_fixture.h"

namespace {

class DeleteOldMessagesJob : public NightlyJobTest {
 protected:
  // The window comes first because the job writes at window positions; the screen rows and columns
  // checked below depend on it.
  void Run() {
    ProcessingAreasWindow();
    DeleteOldMessages(context);
  }
  static std::string AreaLine(std::string_view name, std::string_view rest) {
    return Logged('@', PadText(name, 45, '.', 'R') + " " + std::string(rest));
  }
  // A line of the totals box, logged after the first 1.5-second pause.
  static std::string Boxed(std::string_view label, std::string_view value) {
    // The box is 45 characters wide: 2 for the left edge, 14 for the label, 2 for the colon and
    // blank, 10 for the value, 16 blanks and the right edge. Labels must be passed already padded
    // to 14.
    return Logged(
        '@', "| " + std::string(label) + ": " + PadText(value, 10, ' ', 'R') + "                |",
        9);
  }
};

// The areas of the main fixture: one worked through, one switched off, one
// whose base is missing, one with an empty base.
std::vector<TestArea> FourAreas() {
  // The codes |14 and ^1 in the first name must not reach the log, which shows "General Chat".
  return {LocalArea("|14General ^1Chat", "GENERAL", 30), LocalArea("Local Chat", "LOCAL", 0),
          LocalArea("Lost Area", "LOST", 10), LocalArea("Empty", "EMPTY", 10)};
}

TEST_F(DeleteOldMessagesJob, MarksWhatIsOlderThanTheLimitAndLogsEveryArea) {
  WriteTestAreas(bbs, FourAreas());
  struct Case {
    const char* what;
    uint32_t stamp;
    uint8_t status;
    bool marked;
  };
  // The limit is 30 days and the comparison is strict, so day 30 stays and day 31 goes. A
  // permanent message and one with day number 0 stay however old they are.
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
    // The sizes run 10, 20, up to 70, so each header adds a different amount and the totals show
    // which ones were counted as deleted.
    before.push_back(MakeHeader(cases[i].stamp, cases[i].status, uint16_t(10 * (i + 1))));
  }
  WriteHeaderFile(bbs, "GENERAL", before);
  WriteHeaderFile(bbs, "EMPTY", {});

  Run();

  std::vector<MessageHeader> after = ReadHeaderFile(bbs, "GENERAL");
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < std::size(cases); ++i) {
    MessageHeader want = before[i];
    // Byte 257 holds the status. The mark is or-ed in, so bit 7 of the last case must survive, and
    // comparing the whole of Raw proves that no other byte changed.
    if (cases[i].marked) want.Raw[257] |= MessageStatus::Deleted;
    EXPECT_EQ(after[i].Raw, want.Raw) << cases[i].what;
  }
  // The sizes add up to 280. The deleted ones are the second, sixth and seventh, 20 + 60 + 70 =
  // 150, which leaves 130. The message that was already deleted counts among the 3.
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
  // From index 5 on the lines belong to the box: 11 characters of log prefix and 45 of box.
  for (size_t i = 5; i < want.size(); ++i) EXPECT_EQ(want[i].size(), 11u + 45u) << want[i];
}

TEST_F(DeleteOldMessagesJob, ShowsOneLinePerAreaAndTheTotalsBox) {
  WriteTestAreas(bbs, FourAreas());
  WriteHeaderFile(bbs, "GENERAL", {MakeHeader(DaysAgo(31)), MakeHeader(DaysAgo(2))});
  WriteHeaderFile(bbs, "EMPTY", {});

  Run();

  // Window columns 57 and 65 are screen columns 59 and 67.
  EXPECT_EQ(ScreenText(7, 3, 24), "Processing: General Ch");
  // The two counts start 8 columns apart on the screen, while in the log they are 6 apart.
  EXPECT_EQ(ScreenText(7, 59, 68), "2       1 ");
  EXPECT_EQ(ScreenAttr(59, 7), 0x1B);
  EXPECT_EQ(ScreenAttr(67, 7), 0x1C);
  EXPECT_EQ(ScreenText(8, 59, 77), "Not Being Processed");
  EXPECT_EQ(ScreenText(9, 59, 65), "Invalid");
  EXPECT_EQ(ScreenAttr(59, 9), 0x99);  // blinking light blue on blue
  // The fourth area's line shares row 10 with the top edge of the totals box, so only its first 12
  // columns are compared.
  EXPECT_EQ(ScreenText(10, 3, 14), "Processing: ");

  EXPECT_EQ(ScreenText(10, 23, 32), "\xB4 Totals \xC3");
  const char* labels[] = {"Total Areas   : 3",       "Total Msgs    : 2",   "Msgs Deleted  : 1",
                          "Original Size : 200",     "Deleted Size  : 100", "New Size      : 100",
                          "Time Taken    : 00:00:00"};
  // The first 16 characters, label and colon, stand at columns 23 to 38 and the value starts at
  // column 40. "Total Areas   : 3" has 17 characters, so its value is read from column 40 to 40.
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
  // The companion file knows only the first area, so the job finishes ONE and has no record left
  // when it comes to TWO.
  WriteTestCompanionFile(bbs, {areas[0]});
  WriteHeaderFile(bbs, "ONE", {MakeHeader(DaysAgo(9))});
  WriteHeaderFile(bbs, "TWO", {MakeHeader(DaysAgo(9))});

  Run();

  EXPECT_TRUE(ReadHeaderFile(bbs, "ONE")[0].Has(MessageStatus::Deleted));
  EXPECT_FALSE(ReadHeaderFile(bbs, "TWO")[0].Has(MessageStatus::Deleted));
  EXPECT_EQ(ScreenText(8, 23, 55), "You Need To Update TARNBEK.DAT...");
  std::vector<std::string> log = LogLines(bbs);
  // The heading, the line of area One and the refusal; TWO gets no line of its own.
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
  // With no record at all the refusal comes at the first area, so even ONE, past its limit, stays
  // unmarked.
  EXPECT_EQ(LogLines(bbs).back(), Logged('@', "You Need To UpDate TARNBEK.DAT!!!"));
}

TEST_F(DeleteOldMessagesJob, ExtraCompanionRecordsAreIgnored) {
  std::vector<TestArea> areas = {LocalArea("One", "ONE", 0), LocalArea("Two", "TWO", 0)};
  WriteTestAreaFile(bbs, {areas[0]});
  WriteTestCompanionFile(bbs, areas);
  Run();
  std::vector<std::string> log = LogLines(bbs);
  // One heading, one area line and the nine lines of the box. The area has limit 0 and is switched
  // off, yet it still counts in Total Areas.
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

// Two areas of 20,000 headers each: every count and total is the true one,
// on screen and in the log, however far past 16 bits it goes.
TEST_F(DeleteOldMessagesJob, TotalsOfFortyThousandHeadersDoNotWrap) {
  // 40000 is past the signed 16-bit limit of 32767, and 40000 headers of size 100 give 4000000,
  // past the unsigned limit of 65535.
  WriteTestAreas(bbs, {LocalArea("First", "FIRST", 30), LocalArea("Second", "SECOND", 30)});
  WriteHeaderFile(bbs, "FIRST", std::vector<MessageHeader>(20000, MakeHeader(DaysAgo(40))));
  WriteHeaderFile(bbs, "SECOND", std::vector<MessageHeader>(20000, MakeHeader(DaysAgo(40))));
  Run();
  std::vector<std::string> log = LogLines(bbs);
  ASSERT_EQ(log.size(), 12u);
  EXPECT_EQ(log[1], AreaLine("First", "20000 20000"));
  EXPECT_EQ(log[2], AreaLine("Second", "20000 20000"));
  EXPECT_EQ(log[5], Boxed("Total Msgs    ", "40000"));
  EXPECT_EQ(log[6], Boxed("Msgs Deleted  ", "40000"));
  EXPECT_EQ(log[7], Boxed("Original Size ", "4000000"));
  EXPECT_EQ(ScreenText(12, 40, 44), "40000");
  EXPECT_EQ(ScreenText(13, 40, 44), "40000");
}

// The number stands at the left and is filled with blanks up to the width. One with more digits
// comes out whole, as 40000000000 does with 11 digits in a field of 10, and that value is also
// past 32 bits.
TEST(CountField, FitsAsBeforeAndWidensRatherThanCut) {
  EXPECT_EQ(CountField(7, 5), "7    ");
  EXPECT_EQ(CountField(12345, 5), "12345");
  EXPECT_EQ(CountField(1234567, 5), "1234567");
  EXPECT_EQ(CountField(40000000000ull, 10), "40000000000");
}

// A second night over a cleaned base changes no byte, so the base keeps
// its modification time (an incremental backup has nothing to copy).
TEST_F(DeleteOldMessagesJob, CleanedBaseIsNotWrittenAndKeepsItsTime) {
  WriteTestAreas(bbs, {LocalArea("General", "GENERAL", 30)});
  WriteHeaderFile(bbs, "GENERAL",
                  {MakeHeader(DaysAgo(40), MessageStatus::Deleted),
                   MakeHeader(DaysAgo(50), MessageStatus::Deleted), MakeHeader(DaysAgo(2))});
  const std::filesystem::path hdr = bbs.HostPath("Msgs/GENERAL.Hdr");
  // The time is set 72 hours back so that any write, which would set it to now, shows as a
  // difference.
  std::filesystem::last_write_time(
      hdr, std::filesystem::file_time_type::clock::now() - std::chrono::hours(72));
  const auto then = std::filesystem::last_write_time(hdr);  // as the file system keeps it
  Run();
  EXPECT_EQ(std::filesystem::last_write_time(hdr), then);
  // The two marked earlier still count as deleted, although nothing is written for them.
  EXPECT_EQ(LogLines(bbs)[1], AreaLine("General", "3     2    "));
}

// Only headers whose bytes change are written: one that is already marked
// and that the BBS rewrites meanwhile keeps what the BBS wrote.
TEST_F(DeleteOldMessagesJob, HeaderAlreadyMarkedIsNotWrittenBack) {
  WriteTestAreas(bbs, {LocalArea("General", "GENERAL", 30)});
  // The marked header lies between two that need the mark, so writing all three back as one
  // stretch would overwrite it.
  std::vector<MessageHeader> before = {MakeHeader(DaysAgo(40)),
                                       MakeHeader(DaysAgo(40), MessageStatus::Deleted),
                                       MakeHeader(DaysAgo(40))};
  WriteHeaderFile(bbs, "GENERAL", before);
  MessageHeader changed = before[1];
  changed.SetSubject("Changed by the BBS");
  bool heard = false;
  // The hook acts as the BBS at the moment when the job has read the headers but not yet written
  // them. It puts the whole file back with a new subject in the middle header and the outer two
  // still unmarked.
  ScopedTestSeam seam([&](std::string_view point) {
    if (point != "deletion: block journaled, not yet written") return;
    heard = true;
    std::vector<MessageHeader> now = before;
    now[1] = changed;
    WriteHeaderFile(bbs, "GENERAL", now);
  });
  Run();
  // Without this a run that never reached the named point would fail below with a misleading
  // difference in bytes.
  ASSERT_TRUE(heard);
  std::vector<MessageHeader> after = ReadHeaderFile(bbs, "GENERAL");
  EXPECT_EQ(after[1].Raw, changed.Raw);
  EXPECT_TRUE(after[0].Has(MessageStatus::Deleted));
  EXPECT_TRUE(after[2].Has(MessageStatus::Deleted));
}

TEST_F(DeleteOldMessagesJob, MissingAreaOrCompanionFileEndsTheRun) {
  // Both files are removed on each turn. On the first neither exists and MBASES.DAT is the one
  // reported; on the second only TARNBEK.DAT is missing.
  for (bool haveAreas : {false, true}) {
    std::remove(bbs.HostPath("Data/MBASES.DAT").c_str());
    std::remove(bbs.HostPath("TARNBEK.DAT").c_str());
    if (haveAreas) WriteTestAreaFile(bbs, {});
    try {
      Run();
      // The job has to leave by throwing ProgramExit, so a normal return from Run is itself a
      // failure.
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
