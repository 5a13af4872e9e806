// A log name from TWITS.DAT that holds a terminal command (ESC ] 2 ; ... BEL
// sets the window title) and cannot be created: the run-time error lines
// on standard error show its control bytes escaped, never raw.
#include "console/platform/error_output.h"
#include "shell/startup.h"
#include "support/console_fixture.h"
#include "support/temp_bbs.h"

namespace {

class ErrorLineEscape : public ConsoleTest {
 protected:
  TempBbs bbs;
};

TEST_F(ErrorLineEscape, HostileLogNameInARunTimeError) {
  ASSERT_EQ(RunTarnbek({"/N"}), 0);  // TWITS.DAT made with logging off
  bbs.EnableLog("NO\\\x1b]2;PWN\a");
  testing::internal::CaptureStderr();
  const int level = RunTarnbek({"/N"});
  PrintDiagnostics("tarnbek");
  const std::string written = testing::internal::GetCapturedStderr();
  EXPECT_EQ(level, 1);
  EXPECT_EQ(written.find('\x1b'), std::string::npos) << written;
  EXPECT_EQ(written.find('\a'), std::string::npos) << written;
  EXPECT_NE(written.find("tarnbek: cannot write the activity log"), std::string::npos) << written;
  EXPECT_NE(written.find("tarnbek: run-time error 3 (path not found): "), std::string::npos)
      << written;
  EXPECT_NE(written.find("NO\\\\x1B]2;PWN\\x07"), std::string::npos) << written;
}

}  // namespace
