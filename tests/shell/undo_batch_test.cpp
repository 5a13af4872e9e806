// /U on the command line: first of the jobs, so that "/U /D" takes back a
// night and deletes again with the corrected limits; a count that is no
// number refused as /E: refuses one; /W /U changing no file.
#include <gmock/gmock.h>

#include "bbsdata/message_header.h"
#include "console/platform/error_output.h"
#include "console/platform/what_if.h"
#include "shell/startup.h"
#include "support/console_fixture.h"
#include "support/fault_run.h"
#include "support/temp_bbs.h"
#include "support/temp_bbs_bases.h"
#include "support/tree_snapshot.h"

namespace {

// One area with a limit that is too strict, 3 days where 30 was meant, over messages old enough
// for the two limits to give different results.
class UndoBatch : public ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    bbs.EnableLog();
    TakeDiagnostics();
    std::vector<MessageHeader> headers;
    headers.reserve(60);
    for (int i = 0; i < 60; ++i) {
      // Message i is i days old, so ages run from 0 to 59 and limits of 3 and 30 cut the list at
      // different places.
      headers.push_back(MakeHeader(StampDaysBefore(TestMoment(), i), 0, uint16_t(100 + i)));
    }
    WriteHeaderFile(bbs, "GENERAL", headers);
    WriteUserFile(bbs, {{"Sysop", 0}});
    WriteHeaderFile(bbs, "EMAIL", {});
    Limit(3);  // typed for 30
  }
  // Called again between two runs, it changes the limit that the next /D works with.
  void Limit(int16_t days) { WriteTestAreas(bbs, {LocalArea("General", "GENERAL", days)}); }
  std::string Main() const { return bbs.HostPath(""); }
  TempBbs bbs;
};

TEST_F(UndoBatch, UndoThenDeleteGivesWhatTheRightLimitWouldHave) {
  const std::string untouched = bbs.ReadFile("Msgs/GENERAL.Hdr");
  ASSERT_EQ(RunTarnbek({"/D"}), 0);
  Limit(30);
  // /U stands last but has to run first: the run at 3 days already deleted messages that 30 days
  // would keep, and /D alone cannot bring them back.
  EXPECT_EQ(RunTarnbek({"/D", "/U"}), 0);
  const std::string corrected = bbs.ReadFile("Msgs/GENERAL.Hdr");

  bbs.WriteFile("Msgs/GENERAL.Hdr", untouched);
  // The reference run must start as the first one did, with no undo data from the runs above.
  std::filesystem::remove(bbs.HostPath("TARNBEK.UND"));
  ASSERT_EQ(RunTarnbek({"/D"}), 0);
  EXPECT_EQ(corrected, bbs.ReadFile("Msgs/GENERAL.Hdr"));
}

TEST_F(UndoBatch, UndoRunsBeforeEveryOtherJob) {
  ASSERT_EQ(RunTarnbek({"/D"}), 0);
  // The log grows from run to run; this count lets the lines of the next run be cut out.
  const size_t before = UntimedLogLines(bbs).size();
  EXPECT_EQ(RunTarnbek({"/B=BULL.TXT", "/D", "/P", "/N", "/U"}), 0);
  std::vector<std::string> log = UntimedLogLines(bbs);
  std::vector<std::string> run(log.begin() + std::ptrdiff_t(before), log.end());
  // Index of the first line holding the text, or run.size() when none does.
  auto at = [&](std::string_view text) {
    return std::find_if(
               run.begin(), run.end(),
               [&](const std::string& line) { return line.find(text) != std::string::npos; }) -
           run.begin();
  };
  EXPECT_LT(at("Undoing Deleted Messages..."), at("Processed Private Mail"));
  EXPECT_LT(at("Undoing Deleted Messages..."), at("Deleting Messages..."));
}

TEST_F(UndoBatch, CountThatIsNoNumberRefusesTheRestOfTheRun) {
  ASSERT_EQ(RunTarnbek({"/D"}), 0);
  // The log is left out because the refusal itself is written there.
  const auto before = TreeFiles(Main(), {"TARNBEK.LOG"});
  TakeDiagnostics();
  EXPECT_EQ(RunTarnbek({"/U:x", "/P", "/D"}), 2);
  EXPECT_TRUE(TreeFiles(Main(), {"TARNBEK.LOG"}) == before);
  // The count is reported in upper case, and the skipped jobs in the order they were typed.
  const std::string reason = "Invalid Number Of Runs To Undo /U:X - skipped /P /D";
  EXPECT_TRUE(Logged(bbs, "- " + reason));
  EXPECT_THAT(TakeDiagnostics(), testing::ElementsAre(reason));
  EXPECT_TRUE(Logged(bbs, "- Exiting With Errorlevel 2"));
}

TEST_F(UndoBatch, WhatIfUndoChangesNoFile) {
  ASSERT_EQ(RunTarnbek({"/D"}), 0);
  const auto before = TreeFiles(Main());
  const size_t logged = UntimedLogLines(bbs).size();
  EXPECT_EQ(RunTarnbek({"/W", "/U"}), 0);
  // Ends what-if mode before the tree is compared and before the real undo below, which has to
  // write.
  StopWhatIf();
  const auto after = TreeFiles(Main());
  for (const auto& [name, bytes] : after) {
    EXPECT_TRUE(before.count(name) && before.at(name) == bytes) << name;
  }
  // Together with the loop this proves equality: each file found afterwards was there before with
  // the same bytes, and none has gone.
  EXPECT_EQ(after.size(), before.size());
  EXPECT_EQ(UntimedLogLines(bbs).size(), logged);
  // And the real undo afterwards finds the run still to undo.
  EXPECT_EQ(RunTarnbek({"/U"}), 0);
  // Logged searches the whole log, so this has to come before the second /U, which writes that
  // very line.
  EXPECT_FALSE(Logged(bbs, "@ Nothing To Undo"));
  EXPECT_EQ(RunTarnbek({"/U"}), 0);
  EXPECT_TRUE(Logged(bbs, "@ Nothing To Undo"));
}

}  // namespace
