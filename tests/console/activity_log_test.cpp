/*
 * Checks the activity log from the layout of a single line up to the bytes in the file. LogLine is
 * tested as a plain function; the fixture then feeds its own settings to LogEntry through a
 * settings source and reads ACTIVITY.LOG back from a temporary directory. Tests steer the log by
 * changing the settings member between calls.
 */
#include "console/activity_log.h"

#include "console/platform/run_time_error.h"
#include "support/console_fixture.h"
#include "support/temp_dir.h"

namespace {

TEST(LogLine, FourLayouts) {
  struct Case {
    bool timeStamp, category;
    std::string want;
  };
  for (const Case& c : {Case{true, true, "~ 09:03:07 Processed Private Mail"},
                        Case{false, true, "~ Processed Private Mail"},
                        Case{true, false, "09:03:07 Processed Private Mail"},
                        Case{false, false, "Processed Private Mail"}}) {
    EXPECT_EQ(LogLine('~', "Processed Private Mail", c.timeStamp, c.category, 9, 3, 7), c.want);
  }
  EXPECT_EQ(LogLine('~', "x", true, false, 2, 5, 9), "02:05:09 x");
}

// CR, LF, ESC and Ctrl-Z each become one blank, so one entry stays one line and keeps its length.
TEST(LogLine, ControlBytesCannotSplitTheLine) {
  EXPECT_EQ(LogLine('-', "Bad\r\nName\x1b[2J\x1a", false, false, 0, 0, 0), "Bad  Name [2J ");
}

class ActivityLog : public ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    // The lambda reads the member at each call, so a test may change settings after SetUp and the
    // next entry obeys them.
    SetLogSettingsSource([this] { return settings; });
  }
  void TearDown() override {
    // The source holds a pointer to this fixture and must be dropped before the fixture is
    // destroyed.
    SetLogSettingsSource(nullptr);
    ConsoleTest::TearDown();
  }
  TempDir dir;
  LogSettings settings{"ACTIVITY.LOG"};
};

TEST_F(ActivityLog, FirstLineCreatesTheFile) {
  LogEntry('-', "Hello");
  EXPECT_EQ(dir.ReadFile("ACTIVITY.LOG"), "- 09:03:07 Hello\r\n");
  LogEntry('-', " ", false, false);
  EXPECT_EQ(dir.ReadFile("ACTIVITY.LOG"), "- 09:03:07 Hello\r\n \r\n");
}

// With MsgDeleting alone set, '@' is the one category of the six that gets through. '?' is not
// logged even with all five gates open.
TEST_F(ActivityLog, GatesDecidePerCategory) {
  settings.MsgDeleting = true;
  for (char category : {'~', '!', '@', '#', '%', '?'}) LogEntry(category, std::string(1, category));
  EXPECT_EQ(dir.ReadFile("ACTIVITY.LOG"), "@ 09:03:07 @\r\n");
  settings = {"ACTIVITY.LOG", true, true, true, true, true};
  LogEntry('?', "never");
  LogEntry('%', "posted");
  EXPECT_EQ(dir.ReadFile("ACTIVITY.LOG"), "@ 09:03:07 @\r\n% 09:03:07 posted\r\n");
}

TEST_F(ActivityLog, EmptyFileNameLogsNothing) {
  // Every gate is open, so the empty name alone has to stop both LogEntry and WriteLog.
  settings = {"", true, true, true, true, true};
  LogEntry('-', "Hello");
  WriteLog('-', "Hello", true, true);
  EXPECT_EQ(dir.ReadFile("ACTIVITY.LOG"), "");
}

// DOS editors end a text with Ctrl-Z; lines added after it would be hidden
// from TYPE and most readers, so the marks at the end go first.
TEST_F(ActivityLog, AppendsBeforeTrailingEndOfFileMarks) {
  const std::string line = "- 09:03:07 Hello\r\n";
  struct Case {
    std::string before, after;
  };
  // Runs of 300 and 128 marks must go completely, the latter leaving an empty file before the new
  // line. The literal "a\x1a" is split from "b" because b is a hex digit and would join the
  // escape.
  for (const Case& c : {
           Case{"old\r\n\x1a", "old\r\n" + line},
           Case{"old\r\n\x1a\x1a\x1a", "old\r\n" + line},
           Case{"old\r\n" + std::string(300, '\x1a'), "old\r\n" + line},
           Case{std::string(128, '\x1a'), line},
           Case{"a\x1a"
                "b\r\n",
                "a\x1a"
                "b\r\n" +
                    line},  // only the end is trimmed
           Case{"old\r\n", "old\r\n" + line},
       }) {
    dir.WriteFile("ACTIVITY.LOG", c.before);
    LogEntry('-', "Hello");
    EXPECT_EQ(dir.ReadFile("ACTIVITY.LOG"), c.after) << c.before.size();
  }
}

TEST_F(ActivityLog, UncreatableFileIsARunTimeError) {
  // The directory does not exist, so the file cannot be created and the caller gets an exception
  // instead of a silently lost line.
  settings.FileName = "NODIR\\ACTIVITY.LOG";
  EXPECT_THROW(LogEntry('-', "Hello"), RunTimeError);
}

}  // namespace
