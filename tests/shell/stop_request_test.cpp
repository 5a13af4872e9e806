// A signal in the middle of a nightly job (as a cron or systemd timeout
// sends it): the run stops at the next safe point, logs a line naming the
// signal and its exit lines, and ends with exit level 1. The signal is
// stood in for by the request its handler makes, at a chosen moment.
#include <csignal>
#include <functional>

#include "bbsdata/message_header.h"
#include "console/platform/stop_request.h"
#include "shell/startup.h"
#include "support/console_fixture.h"
#include "support/fault_run.h"
#include "support/temp_bbs.h"
#include "support/temp_bbs_bases.h"

namespace {

// The test clock, which asks for a stop the first time it is read (every
// log line and every timing reads it) once `when` holds.
class StoppingClock : public FixedClock {
 public:
  explicit StoppingClock(std::function<bool()> when)
      : FixedClock(TestMoment()), when_(std::move(when)) {}
  DosDateTime Now() override {
    if (when_ && when_()) {
      RequestStop(SIGTERM);
      when_ = nullptr;
    }
    return FixedClock::Now();
  }

 private:
  std::function<bool()> when_;
};

class StopRequest : public ::testing::Test {
 protected:
  void SetUp() override { ResetStopRequest(); }
  void TearDown() override {
    StopPlatform();
    ResetStopRequest();
  }
  // /D; the clock asks for a stop once `when` holds. Returns the exit level.
  int Run(std::function<bool()> when) {
    ResetStopRequest();
    StartPlatformForTests(std::make_unique<MemoryDisplay>(true), nullptr,
                          std::make_unique<StoppingClock>(std::move(when)));
    ResetConsole();
    int level = RunTarnbek({"/D"});
    StopPlatform();
    return level;
  }
  bool LogHolds(std::string_view text) const {
    return bbs.Exists("TARNBEK.LOG") && bbs.ReadFile("TARNBEK.LOG").find(text) != std::string::npos;
  }
  void WriteBases() {
    for (const std::string& name : names) {
      WriteHeaderFile(bbs, name, {MakeHeader(StampDaysBefore(TestMoment(), 40))});
    }
  }
  const std::vector<std::string> names = {"ONE", "TWO", "THREE", "FOUR", "FIVE"};
  TempBbs bbs;
};

TEST_F(StopRequest, SignalInTheMiddleOfAJobEndsItWithItsExitLines) {
  bbs.EnableLog();
  std::vector<TestArea> areas;
  areas.reserve(names.size());
  for (const std::string& name : names) areas.push_back(LocalArea(name, name, 30));
  WriteTestAreas(bbs, areas);
  WriteBases();
  ASSERT_EQ(Run(nullptr), 0);
  const std::vector<std::string> logged = UntimedLogLines(bbs);
  bbs.WriteFile("TARNBEK.LOG", "");
  WriteBases();

  // Asked to stop once the second area is done.
  EXPECT_EQ(Run([this] { return LogHolds(" TWO...."); }), 1);

  std::vector<std::string> lines = UntimedLogLines(bbs);
  ASSERT_GE(lines.size(), 5u);
  EXPECT_LT(lines.size(), logged.size() + 3);
  EXPECT_EQ(std::vector<std::string>(lines.end() - 3, lines.end()),
            (std::vector<std::string>{"- Stopped By SIGTERM", "- Exiting With Errorlevel 1", " "}));
  // Every line before them is one the whole run wrote too, in its order.
  EXPECT_TRUE(std::equal(lines.begin(), lines.end() - 3, logged.begin()));
  // The first area was done, the last one was not begun.
  EXPECT_TRUE(ReadHeaderFile(bbs, "ONE")[0].Has(MessageStatus::Deleted));
  EXPECT_FALSE(ReadHeaderFile(bbs, "FIVE")[0].Has(MessageStatus::Deleted));
}

TEST_F(StopRequest, SignalBeforeAnyFileIsReadEndsWithOne) {
  EXPECT_EQ(Run([] { return true; }), 1);
}

}  // namespace
