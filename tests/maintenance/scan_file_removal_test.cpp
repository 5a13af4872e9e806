/*
 * Checks the job that deletes the TARNBEK.SCN scan marks from the directories of the areas named
 * in TARNBEK.DAT. One test runs it twice over a mixed list of areas, the other without the list.
 */
#include "maintenance/scan_file_removal.h"

#include <gmock/gmock.h>

#include "console/job_refusal.h"
#include "nightly_fixture.h"

namespace {

class ScanFileRemovalJob : public NightlyJobTest {};

// The areas cover a directory with and without a closing backslash, one that does not exist, and a
// local area. File names match in either case, and the second run logs the same line although no
// mark is left.
TEST_F(ScanFileRemovalJob, ListsEveryAreaAndRemovesTheMarksTwice) {
  WriteTestCompanionFile(
      bbs, {EchoArea("|14Echo ^1One", "ECHO1", "C:\\BBS\\ECHO1\\"), LocalArea("Local", "LOCAL"),
            EchoArea("Gone", "GONE", "C:\\BBS\\NOWHERE\\"),
            EchoArea("Echo Two", "ECHO2", "C:\\BBS\\ECHO2")});
  bbs.WriteFile("Echo1/Tarnbek.Scn", "120");
  bbs.WriteFile("Echo2/TARNBEK.SCN", "7");
  bbs.WriteFile("Echo2/1.MSG", "x");

  RemoveScanFiles(context);

  EXPECT_FALSE(bbs.Exists("Echo1/Tarnbek.Scn"));
  EXPECT_FALSE(bbs.Exists("Echo2/TARNBEK.SCN"));
  EXPECT_TRUE(bbs.Exists("Echo2/1.MSG"));
  // Colour codes such as |14 and ^1 are gone from the listed names, and each row starts with a
  // blank, so the name itself begins at column 19.
  const char* rows[] = {" Echo One", " Local", " Gone", " Echo Two"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(ScreenText(9 + i, 18, 17 + int(std::string(rows[i]).size())), rows[i]);
    EXPECT_EQ(ScreenAttr(19, 9 + i), 0x1F);
  }
  const std::string logged = Logged('~', "Removed TARNBEK.SCN Files");
  EXPECT_EQ(LogLines(bbs), std::vector<std::string>{logged});

  RemoveScanFiles(context);
  EXPECT_EQ(LogLines(bbs), (std::vector<std::string>{logged, logged}));
  EXPECT_EQ(CurrentWindow().Right, 80);
}

// Without TARNBEK.DAT nothing is removed: a notice on screen, and the run
// names the file and ends with the refused job's level.
TEST_F(ScanFileRemovalJob, MissingCompanionFileIsNoticedAndRefused) {
  RemoveScanFiles(context);
  EXPECT_EQ(Clock().Pauses(), std::vector<int>{2000});
  const std::vector<std::string> lines = LogLines(bbs);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_THAT(lines[0], testing::StartsWith(Logged(
                            '-', "Scan Marks Not Removed - TARNBEK.DAT: not found: tried ", 9)));
  EXPECT_TRUE(AnyJobRefused());
  ResetJobRefusals();
}

}  // namespace
