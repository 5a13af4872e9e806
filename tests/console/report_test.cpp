#include "console/report.h"

#include <gmock/gmock.h>

#include <filesystem>

#include "console/activity_log.h"
#include "console/pipe_output.h"
#include "console/platform/what_if.h"
#include "console/what_if_run.h"
#include "support/console_fixture.h"
#include "support/temp_dir.h"

namespace {

TEST(NumberRanges, RunsOfNumbersAsRanges) {
  struct Case {
    std::vector<uint64_t> numbers;
    std::string want;
  };
  for (const Case& c : {Case{{}, ""}, Case{{7}, "7"}, Case{{1, 2, 3}, "1-3"},
                        Case{{1, 2, 3, 5, 7, 8}, "1-3, 5, 7-8"}, Case{{2, 4, 6}, "2, 4, 6"}}) {
    NumberRanges ranges;
    for (uint64_t n : c.numbers) ranges.Add(n);
    EXPECT_EQ(ranges.Text(), c.want);
    EXPECT_EQ(ranges.Count(), c.numbers.size());
  }
}

// A deletion tells its marks a run of adjacent headers at a time: the same
// text as one number at a time, runs that touch made one range, and past
// the twentieth range the rest counted.
TEST(NumberRanges, RunsAddedWholeAsOneByOne) {
  using Runs = std::vector<std::pair<uint64_t, uint64_t>>;  // first, count
  Runs many;
  for (uint64_t n = 1; n < 200; n += 7) many.emplace_back(n, n % 3 + 1);
  for (const Runs& runs : {Runs{}, Runs{{5, 1}}, Runs{{1, 402}, {403, 402}, {805, 3}},
                           Runs{{1, 2}, {4, 0}, {5, 3}, {8, 1}}, many}) {
    NumberRanges whole, single;
    for (auto [first, count] : runs) {
      whole.AddRun(first, count);
      for (uint64_t n = first; n < first + count; ++n) single.Add(n);
    }
    EXPECT_EQ(whole.Text(), single.Text());
    EXPECT_EQ(whole.Count(), single.Count());
    EXPECT_EQ(whole.Empty(), single.Empty());
  }
}

// A base of a million headers with every other one old enough still gives
// one line of the report: the first ranges named, the rest counted.
TEST(NumberRanges, ALongListNamesItsFirstRangesAndCountsTheRest) {
  NumberRanges ranges;
  for (uint64_t n = 1; n <= 1000000; n += 2) ranges.Add(n);
  const std::string text = ranges.Text();
  EXPECT_THAT(text, testing::StartsWith("1, 3, 5, "));
  EXPECT_THAT(text, testing::EndsWith(", 39 and 499980 more in 499980 ranges"));
  EXPECT_LT(text.size(), 200u);
  EXPECT_EQ(ranges.Count(), 500000u);
}

TEST(Counted, OneAndMany) {
  EXPECT_EQ(Counted(1, "message"), "1 message");
  EXPECT_EQ(Counted(0, "message"), "0 messages");
  EXPECT_EQ(Counted(3, "entry", "entries"), "3 entries");
}

// A headless run with its report started: the report's lines alone reach
// standard output.
class Report : public ConsoleTest {
 protected:
  void SetUp() override {
    StartPlatformForTests(std::make_unique<MemoryDisplay>(true), nullptr,
                          std::make_unique<FixedClock>(TestMoment()));
    ResetConsole();
    SetLogSettingsSource([this] { return settings; });
  }
  void TearDown() override {
    StopReport();
    StopWhatIf();
    SetLogSettingsSource(nullptr);
    ConsoleTest::TearDown();
  }
  std::vector<std::string>& Lines() {
    return dynamic_cast<MemoryDisplay&>(ThePlatform().Screen()).Lines;
  }
  TempDir dir;
  LogSettings settings{"TARNBEK.LOG", true, true, true, true, true};
};

TEST_F(Report, OnlyTheReportsLinesReachTheOutput) {
  WritePipedLine("|14Before the report");
  StartReport("Tarnbek v2.01");
  WritePipedLine("|03Processing: General Chatter");  // screen text: not the report's
  ReportTitle("Old Message Deletion (/D)");
  ReportLine("General Chatter: 40 messages, 20 marked");
  ReportAction("Marked 20 messages of GENERAL.HDR deleted: 1-20");
  ThePlatform().Flush();  // a wait: no changed rows either
  EXPECT_THAT(Lines(), testing::ElementsAre("Before the report", "Tarnbek v2.01", "",
                                            "Old Message Deletion (/D)",
                                            "General Chatter: 40 messages, 20 marked",
                                            "Marked 20 messages of GENERAL.HDR deleted: 1-20"));
}

// Every line a job logs is an action of the report through LogEntry alone,
// also when the log's gate for it is off or there is no log at all; the
// log's own indents go.
TEST_F(Report, EveryLogLineIsAnActionWhateverTheGates) {
  StartReport("run");
  settings.TwitFilter = false;
  LogEntry('~', "   Removed 12.MSG By/To JOE TWIT(1)");
  settings.FileName.clear();
  LogEntry('%', "Auto-Posted NEWS.TXT in General Chatter");
  LogEntry('?', "never logged, never reported");
  EXPECT_THAT(Lines(), testing::ElementsAre("run", "~ Removed 12.MSG By/To JOE TWIT(1)",
                                            "% Auto-Posted NEWS.TXT in General Chatter"));
  EXPECT_FALSE(std::filesystem::exists(dir / "TARNBEK.LOG"));
}

TEST_F(Report, FiguresTheJobTellsStayOut) {
  StartReport("run");
  {
    const LogLinesTold figures('@');
    LogEntry('@', "General Chatter..............................    40    20");
    LogEntry('-', "a refusal still reaches the report");
  }
  LogEntry('@', "after the job");
  EXPECT_THAT(Lines(), testing::ElementsAre("run", "- a refusal still reaches the report",
                                            "@ after the job"));
  EXPECT_EQ(dir.ReadFile("TARNBEK.LOG"),
            "@ 09:03:07 General Chatter..............................    40    20\r\n"
            "- 09:03:07 a refusal still reaches the report\r\n"
            "@ 09:03:07 after the job\r\n");
}

TEST_F(Report, AWhatIfRunMarksEveryActionAsNotDone) {
  StartWhatIf();
  StartReport("run");
  ReportLine("General Chatter: 40 messages, 20 marked");
  ReportAction("Marked 20 messages of GENERAL.HDR deleted: 1-20");
  LogEntry('~', "   Removed 3.MSG By/To JOE TWIT(1)");
  EXPECT_THAT(Lines(),
              testing::ElementsAre("run", "General Chatter: 40 messages, 20 marked",
                                   "Not done: Marked 20 messages of GENERAL.HDR deleted: 1-20",
                                   "Not done: ~ Removed 3.MSG By/To JOE TWIT(1)"));
  EXPECT_FALSE(std::filesystem::exists(dir / "TARNBEK.LOG"));  // the log line stayed in memory
}

TEST_F(Report, NoReportWithoutStart) {
  WritePipedLine("screen text");
  ReportLine("nothing");
  LogEntry('-', "logged only");
  EXPECT_THAT(Lines(), testing::ElementsAre("screen text"));
}

// A report line is BBS text like any other: a control byte shows as its
// glyph and never reaches the reader's terminal.
TEST_F(Report, ControlBytesShowAsGlyphs) {
  StartReport("run");
  ReportLine("Bad\x1b]2;X\aName: 1 message");
  EXPECT_THAT(Lines(), testing::ElementsAre("run", "Bad←]2;X•Name: 1 message"));
}

// The screen of a run in a terminal is as it always was: the report is not
// printed there.
TEST_F(ConsoleTest, ATerminalRunPrintsNoReport) {
  StartReport("run");
  ReportLine("figures");
  WritePipedLine("screen text");
  StopReport();
  EXPECT_THAT(dynamic_cast<MemoryDisplay&>(ThePlatform().Screen()).Lines,
              testing::ElementsAre("screen text"));
}

}  // namespace
