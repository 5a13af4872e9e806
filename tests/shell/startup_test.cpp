/*
 * Runs the whole program in process through RunTarnbek against a temporary BBS tree and checks
 * what a run leaves behind: exit level, closing line on screen, transcript, log and diagnostics.
 * The platform underneath is a memory display, scripted keys and a clock that stands at 09:03:07,
 * which is why whole logs can be compared byte for byte. A test first prepares or damages files,
 * then runs, then reads back. The levels expected are 0 for a completed run, 1 for missing or
 * short files or a help screen left without a key, and 2 for refused parameters.
 */
#include "shell/startup.h"

#include <gmock/gmock.h>

#include <regex>

#include "console/platform/display.h"
#include "console/platform/error_output.h"
#include "support/console_fixture.h"
#include "support/screen_text.h"
#include "support/temp_bbs.h"

namespace {

class Startup : public ConsoleTest {
 protected:
  // Fetched anew on each call because a test may start a second platform with its own display. The
  // cast is to a reference, so any other kind of display throws std::bad_cast.
  MemoryDisplay& Display() { return dynamic_cast<MemoryDisplay&>(ThePlatform().Screen()); }
  // Searches line by line, so a phrase broken over two transcript lines is not found.
  bool Transcribed(std::string_view text) {
    for (const std::string& line : Display().Lines) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }
  // Built before SetUp and destroyed after TearDown, so the tree is there for as long as the
  // platform runs.
  TempBbs bbs;
};

// Date and time follow from TestMoment: {2026, 12, 22, 2, 9, 3, 7, 50} gives Tue 22 Dec 2026 and
// 09:03:07, without the hundredths.
constexpr std::string_view kHeader =
    "---------- Tarnbek (v2.01) Tue 22 Dec 2026.\r\n"
    "- 09:03:07 Running With SHARE.EXE Loaded Under DOS v5.00\r\n";

TEST_F(Startup, NormalRunLogsFourLinesAndEndsWithZero) {
  bbs.EnableLog();
  EXPECT_EQ(RunTarnbek({"/N"}), 0);
  EXPECT_EQ(bbs.Log(), std::string(kHeader) + "- 09:03:07 Exiting With Errorlevel 0\r\n \r\n");
  EXPECT_EQ(ScreenText(1, 1, 25), "Exiting With Errorlevel 0");
  EXPECT_EQ(ScreenAttr(1, 1), 0x0E);
  EXPECT_EQ(Clock().Pauses(), std::vector<int>{100});
}

TEST_F(Startup, CreatesTwitsDatWithDefaults) {
  EXPECT_FALSE(bbs.Exists("TWITS.DAT"));
  EXPECT_EQ(RunTarnbek({"/N"}), 0);
  std::string twits = bbs.ReadFile("TWITS.DAT");
  ASSERT_EQ(twits.size(), 12952u);
  // EnableLog was not called, and the defaults just written leave the log off.
  EXPECT_FALSE(bbs.Exists("TARNBEK.LOG"));
}

TEST_F(Startup, MissingRenegadeDatIsNotLogged) {
  bbs.EnableLog();
  std::remove(bbs.HostPath("Renegade.Dat").c_str());
  EXPECT_EQ(RunTarnbek({"/N"}), 1);
  // The log is enabled, yet this failure must not create it; the reason is looked for on the
  // screen instead.
  EXPECT_FALSE(bbs.Exists("TARNBEK.LOG"));
  EXPECT_EQ(ScreenText(1, 1, 25), "Exiting With Errorlevel 1");
  EXPECT_TRUE(Transcribed("Invalid OR Missing RENEGADE.DAT..."));
}

TEST_F(Startup, MissingStringDatEndsWithOne) {
  std::remove(bbs.HostPath("Data/String.Dat").c_str());
  EXPECT_EQ(RunTarnbek({"/N"}), 1);
  EXPECT_TRUE(Transcribed("Invalid OR Missing STRING.DAT..."));
}

TEST_F(Startup, MissingSchemeDatIsLogged) {
  bbs.EnableLog();
  std::remove(bbs.HostPath("Data/Scheme.Dat").c_str());
  EXPECT_EQ(RunTarnbek({"/N"}), 1);
  // Why and where, then the fixed line.
  const std::string log = bbs.Log();
  // Only the start and the end are compared, because the host paths between them contain the
  // temporary directory, which differs from run to run.
  EXPECT_THAT(log, testing::StartsWith(std::string(kHeader) +
                                       "- 09:03:07 SCHEME.DAT Invalid OR Missing: not found: "
                                       "tried "));
  EXPECT_THAT(log, testing::EndsWith("\r\n- 09:03:07 File SCHEME.DAT Invalid OR Missing...\r\n"
                                     "- 09:03:07 Exiting With Errorlevel 1\r\n \r\n"));
}

TEST_F(Startup, ShortSchemeDatIsRunTimeError100) {
  bbs.EnableLog();
  // A file that is present but too short takes another path than a missing one: a run-time error
  // instead of "Invalid OR Missing".
  bbs.WriteFile("Data/Scheme.Dat", std::string(100, '\0'));
  EXPECT_EQ(RunTarnbek({"/N"}), 1);
  // The address varies, so only its form is checked. The text takes 31 + 4 + 9 = 44 of the 50
  // columns, and the final " *" matches the 6 blanks left over.
  EXPECT_THAT(ScreenText(1, 1, 50), testing::Truly([](const std::string& text) {
                // std::regex: GoogleTest's own has no brackets on Windows.
                return std::regex_match(
                    text,
                    std::regex("Exiting With Run-Time Error 100 at [0-9A-F]{4}:[0-9A-F]{4} *"));
              }));
  // The log keeps which file and why, as standard error does.
  EXPECT_EQ(bbs.Log(), std::string(kHeader) +
                           "- 09:03:07 Run-Time Error 100 (disk read error): C:\\BBS\\DATA\\"
                           "SCHEME.DAT: shorter than a record\r\n"
                           "- 09:03:07 Exiting With Run-Time Error 100\r\n \r\n");
}

TEST_F(Startup, ShortRenegadeDatIsRunTimeError100) {
  bbs.WriteFile("Renegade.Dat", "short");
  EXPECT_EQ(RunTarnbek({"/N"}), 1);
  // 31 columns end right after "100", which leaves out the address that follows.
  EXPECT_EQ(ScreenText(1, 1, 31), "Exiting With Run-Time Error 100");
}

TEST_F(Startup, InvalidParameterRunsNothingAndEndsWithTwo) {
  bbs.EnableLog();
  EXPECT_EQ(RunTarnbek({"/D", "/Q"}), 2);
  EXPECT_TRUE(Transcribed("The Parameter /Q is *NOT* a valid Parameter."));
  // /D is valid and comes first, but one bad parameter must keep every job from starting.
  EXPECT_FALSE(Transcribed("Processing Areas"));
  EXPECT_EQ(bbs.Log(), std::string(kHeader) +
                           "- 09:03:07 The Parameter /Q is *NOT* a valid Parameter.\r\n"
                           "- 09:03:07 Exiting With Errorlevel 2\r\n \r\n");
  // In a terminal the reason waits until the screen is gone.
  EXPECT_THAT(TakeDiagnostics(),
              testing::ElementsAre("The Parameter /Q is *NOT* a valid Parameter."));
}

TEST_F(Startup, IncompleteAutoPostEndsWithTwo) {
  EXPECT_EQ(RunTarnbek({"/A=NEWS.TXT", "/TN", "-T=All", "-F=Me"}), 2);
  EXPECT_TRUE(Transcribed("Not Enough Parameters Specified For Function To Operate."));
  EXPECT_THAT(TakeDiagnostics(),
              testing::ElementsAre("Not Enough Parameters Specified For Function To Operate: "
                                   "/A=NEWS.TXT has no subject (-S=)"));
}

TEST_F(Startup, BadDaysStopTheLaterJobs) {
  EXPECT_EQ(RunTarnbek({"/E:abc", "/B=BULL.TXT"}), 2);
  EXPECT_TRUE(Transcribed("Invalid Days To Remove Parameter..."));
  EXPECT_FALSE(Transcribed("Generating Activity Bulletin"));
  // The refused parameter is reported in upper case, and the skipped job by its switch without the
  // file name.
  EXPECT_THAT(TakeDiagnostics(),
              testing::ElementsAre("Invalid Days To Remove Parameter /E:ABC - skipped /B="));
}

// Both runs share one process, so a refusal left in static state would spoil the second exit
// level.
TEST_F(Startup, RefusalsOfOneRunDoNotCarryIntoTheNext) {
  EXPECT_EQ(RunTarnbek({"/Q"}), 2);
  EXPECT_EQ(RunTarnbek({"/N"}), 0);
}

TEST_F(Startup, MissingFileKeepsWhereItWasLookedFor) {
  std::remove(bbs.HostPath("Data/String.Dat").c_str());
  EXPECT_EQ(RunTarnbek({"/N"}), 1);
  std::vector<std::string> lines = TakeDiagnostics();
  // Must be an assertion: lines[0] below needs an element to read.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_THAT(lines[0], testing::StartsWith("STRING.DAT Invalid OR Missing: not found: tried "));
#ifdef _WIN32
  // The directories show the host's own case, the missing file the name it was asked for by.
  EXPECT_THAT(lines[0], testing::HasSubstr("\\Bbs\\Data\\STRING.DAT; C: = "));
#else
  EXPECT_THAT(lines[0], testing::HasSubstr("/Bbs/Data/STRING.DAT; C: = "));
#endif
  EXPECT_THAT(lines[0], testing::EndsWith(" (TARNBEK_DRIVE_C)"));
}

TEST_F(Startup, HelpScreenWaitsForAKeyAndTakesIt) {
  Keys().Push("x");
  EXPECT_EQ(RunTarnbek({"/?"}), 0);
  EXPECT_EQ(Keys().Left(), 0u);
}

TEST_F(Startup, HelpScreenWithoutKeysEndsWithOne) {
  EXPECT_EQ(RunTarnbek({"/?"}), 1);
  EXPECT_EQ(ScreenText(1, 1, 25), "Exiting With Errorlevel 1");
}

TEST_F(Startup, HelpScreenHeadlessNeedsNoKey) {
  // Headless, as from cron with no input: nobody reads the help, so nothing waits.
  StartPlatformForTests(std::make_unique<MemoryDisplay>(true), nullptr,
                        std::make_unique<FixedClock>(TestMoment()));
  for (const char* help : {"/?", "-h", "--help", "--HELP"}) {
    EXPECT_EQ(RunTarnbek({help}), 0) << help;
    EXPECT_TRUE(Transcribed("Syntax: TARNBEK [options]")) << help;
  }
}

}  // namespace
