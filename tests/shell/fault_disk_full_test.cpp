// The first start on a full disk: TWITS.DAT cannot be created whole. The run
// ends with run-time error 101 and leaves no half-written TWITS.DAT behind,
// so the next start creates it again instead of failing on a short file.
#include "shell/startup.h"
#include "support/console_fixture.h"
#include "support/fault_run.h"
#include "support/screen_text.h"
#include "support/temp_bbs.h"

namespace {

class DiskFullStart : public ConsoleTest {
 protected:
  TempBbs bbs;
};

TEST_F(DiskFullStart, SettingsThatDoNotFitAreNotLeftHalfWritten) {
  ASSERT_FALSE(bbs.Exists("TWITS.DAT"));

  EXPECT_EQ(RunWithFileSizeLimit(4096,
                                 [] {
                                   int level = RunTarnbek({"/N"});
                                   return ScreenText(1, 1, 31) == "Exiting With Run-Time Error 101"
                                              ? level
                                              : 99;
                                 }),
            1);
  EXPECT_FALSE(bbs.Exists("TWITS.DAT"));

  EXPECT_EQ(RunTarnbek({"/N"}), 0);
  EXPECT_EQ(bbs.ReadFile("TWITS.DAT").size(), 12952u);
}

TEST_F(DiskFullStart, LogThatCannotGrowEndsTheRunWithOne) {
  bbs.EnableLog();
  bbs.WriteFile("TARNBEK.LOG", std::string(4096, 'x'));
  EXPECT_EQ(RunWithFileSizeLimit(4096, [] { return RunTarnbek({"/N"}); }), 1);
  EXPECT_EQ(bbs.ReadFile("TARNBEK.LOG"), std::string(4096, 'x'));
  EXPECT_EQ(bbs.ReadFile("TWITS.DAT").size(), 12952u);
}

}  // namespace
