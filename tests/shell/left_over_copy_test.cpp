// A delete of tagged areas that was cut short leaves MBASES.DA1 holding the
// only complete list of areas. The batch jobs that read MBASES.DAT refuse
// to run then, as the editor does: exit level 1, the reason in the log and
// on standard error, and not one file changed.
#include <gmock/gmock.h>

#include "console/platform/error_output.h"
#include "shell/startup.h"
#include "support/console_fixture.h"
#include "support/fault_run.h"
#include "support/temp_bbs.h"
#include "support/temp_bbs_areas.h"
#include "support/temp_bbs_bases.h"
#include "support/tree_snapshot.h"

namespace {

constexpr std::string_view kReason =
    "MBASES.DA1 Exists: A Delete Of Tagged Areas Was Cut Short. It Holds The 5 Areas From Before "
    "The Delete; MBASES.DAT Has 2. Copy It Over MBASES.DAT For All 5, Or Remove It To Keep The 2. "
    "No Job Was Run.";

class LeftOverAreaCopy : public ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    bbs.EnableLog();
    TakeDiagnostics();
    // Areas 1 and 2 of five left in MBASES.DAT; the copy still has all.
    std::vector<TestArea> areas;
    for (int k = 0; k < 5; ++k) {
      areas.push_back(LocalArea("Area " + std::to_string(k), "AREA" + std::to_string(k), 10));
      WriteHeaderFile(bbs, "AREA" + std::to_string(k),
                      {MakeHeader(StampDaysBefore(TestMoment(), 40))});
    }
    WriteTestAreas(bbs, areas);
    bbs.WriteFile("Data/Mbases.Da1", bbs.ReadFile("Data/MBASES.DAT"));
    WriteTestAreaFile(bbs, {areas[0], areas[1]});
    WriteUserFile(bbs, {{"Sysop", 0}});
    WriteHeaderFile(bbs, "EMAIL", {});
    bbs.WriteFile("NEWS.TXT", "News of the day.\r\n");
  }
  std::string Main() const { return bbs.HostPath(""); }
  TempBbs bbs;
};

TEST_F(LeftOverAreaCopy, JobsThatReadTheAreaFileRefuseTheRun) {
  const std::vector<std::vector<std::string>> runs = {
      {"/D"},
      {"/P", "/N"},
      {"/B=BULLETIN.TXT"},
      {"/A=NEWS.TXT", "/TP=AREA0", "-T=All", "-F=Sysop", "-S=News"},
      {"/E:30", "/D"},  // private mail alone would run; with /D nothing runs
  };
  for (const std::vector<std::string>& run : runs) {
    const auto before = TreeFiles(Main(), {"TARNBEK.LOG"});
    const size_t logLines = UntimedLogLines(bbs).size();

    EXPECT_EQ(RunTarnbek(run), 1) << run[0];

    EXPECT_TRUE(TreeFiles(Main(), {"TARNBEK.LOG"}) == before) << run[0];
    std::vector<std::string> lines = UntimedLogLines(bbs);
    lines.erase(lines.begin(), lines.begin() + long(logLines));
    EXPECT_THAT(lines, testing::Contains("- " + std::string(kReason))) << run[0];
    EXPECT_THAT(lines, testing::Contains("- Exiting With Errorlevel 1")) << run[0];
    EXPECT_THAT(TakeDiagnostics(), testing::ElementsAre(std::string(kReason))) << run[0];
  }
}

TEST_F(LeftOverAreaCopy, JobsThatDoNotReadItRun) {
  EXPECT_EQ(RunTarnbek({"/E:30"}), 0);
  EXPECT_EQ(RunTarnbek({"/R"}), 0);
  EXPECT_FALSE(Logged(bbs, "- " + std::string(kReason)));
  EXPECT_TRUE(TakeDiagnostics().empty());
}

}  // namespace
