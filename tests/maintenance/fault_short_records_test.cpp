// Record files cut short in the middle of a record, as a crash of the BBS
// or a full disk leaves them: the nightly jobs read whole records only, never
// the partial tail, and leave the tail's bytes as they were.
#include <gmock/gmock.h>

#include <cstddef>
#include <regex>

#include "bbsdata/message_header.h"
#include "console/text_helpers.h"
#include "shell/startup.h"
#include "support/console_fixture.h"
#include "support/fault_run.h"
#include "support/screen_text.h"
#include "support/temp_bbs.h"
#include "support/temp_bbs_bases.h"

namespace {

class ShortRecords : public ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    bbs.EnableLog();
  }
  // Appends the first `bytes` bytes of a record image to a file.
  void AppendPartial(std::string_view rel, std::span<const uint8_t> image, size_t bytes) {
    bbs.WriteFile(
        rel, bbs.ReadFile(rel) + std::string(image.begin(), image.begin() + std::ptrdiff_t(bytes)));
  }
  uint32_t DaysAgo(int days) const { return StampDaysBefore(TestMoment(), days); }
  TempBbs bbs;
};

TEST_F(ShortRecords, DeletionReadsWholeRecordsOnlyAndKeepsTheTails) {
  const std::vector<TestArea> areas = {LocalArea("General", "GENERAL", 30),
                                       LocalArea("Other", "OTHER", 30)};
  WriteTestAreas(bbs, areas);
  // A third area and a fourth header, each cut off half way.
  AppendPartial("Data/MBASES.DAT", MakeAreaRecord(LocalArea("Cut", "CUT", 30)).Raw, 100);
  AppendPartial("TARNBEK.DAT", MakeCompanionRecord(LocalArea("Cut", "CUT", 30)).Raw, 100);
  const std::vector<MessageHeader> headers = {MakeHeader(DaysAgo(40)), MakeHeader(DaysAgo(2)),
                                              MakeHeader(DaysAgo(90))};
  WriteHeaderFile(bbs, "GENERAL", headers);
  AppendPartial("Msgs/GENERAL.Hdr", MakeHeader(DaysAgo(99)).Raw, 300);
  const std::string areaFile = bbs.ReadFile("Data/MBASES.DAT");
  const std::string companions = bbs.ReadFile("TARNBEK.DAT");
  const std::string before = bbs.ReadFile("Msgs/GENERAL.Hdr");

  EXPECT_EQ(RunTarnbek({"/D"}), 0);

  std::string want = before;
  for (size_t k : {0u, 2u}) want[k * MessageHeader::Size + HeaderLayout::Status] |= 1;
  EXPECT_EQ(bbs.ReadFile("Msgs/GENERAL.Hdr"), want) << "the partial fourth header is untouched";
  EXPECT_EQ(bbs.ReadFile("Data/MBASES.DAT"), areaFile);
  EXPECT_EQ(bbs.ReadFile("TARNBEK.DAT"), companions);
  EXPECT_TRUE(Logged(bbs, "@ " + PadText("General", 45, '.', 'R') + " 3     2    "));
  EXPECT_TRUE(Logged(bbs, "@ " + PadText("Other", 45, '.', 'R') + " Invalid"));
  EXPECT_TRUE(Logged(bbs, "@ | Total Areas   : 1                         |"));
  EXPECT_FALSE(Logged(bbs, "@ You Need To UpDate TARNBEK.DAT!!!"));
  EXPECT_TRUE(Logged(bbs, "- Exiting With Errorlevel 0"));
}

TEST_F(ShortRecords, CompanionFileCutInARecordCountsAsStale) {
  WriteTestAreas(bbs, {LocalArea("General", "GENERAL", 30), LocalArea("Other", "OTHER", 30)});
  const std::string companions = bbs.ReadFile("TARNBEK.DAT");
  bbs.WriteFile("TARNBEK.DAT", companions.substr(0, 261 + 130));
  WriteHeaderFile(bbs, "GENERAL", {MakeHeader(DaysAgo(40))});

  EXPECT_EQ(RunTarnbek({"/D"}), 0);

  EXPECT_EQ(ReadHeaderFile(bbs, "GENERAL")[0].Raw[HeaderLayout::Status], MessageStatus::Deleted);
  EXPECT_TRUE(Logged(bbs, "@ You Need To UpDate TARNBEK.DAT!!!"));
  EXPECT_EQ(bbs.ReadFile("TARNBEK.DAT"), companions.substr(0, 261 + 130));
  EXPECT_TRUE(Logged(bbs, "- Exiting With Errorlevel 0"));
}

TEST_F(ShortRecords, PrivateMailLeavesPartialHeaderAndUserAlone) {
  WriteUserFile(bbs, {{"Sysop", 1}, {"Anna", 3}, {"Bert", 5}});
  UserRecord cutUser;
  cutUser.SetMailWaiting(9);
  AppendPartial("Data/USERS.DAT", cutUser.Raw, 500);  // user 3, 12 bytes short
  WriteHeaderFile(bbs, "EMAIL",
                  {MakeHeader(DaysAgo(60), 0, 100, 1), MakeHeader(DaysAgo(60), 0, 100, 3)});
  AppendPartial("Msgs/EMAIL.Hdr", MakeHeader(DaysAgo(60), 0, 100, 2).Raw, 325);
  const std::string users = bbs.ReadFile("Data/USERS.DAT");
  const std::string before = bbs.ReadFile("Msgs/EMAIL.Hdr");

  EXPECT_EQ(RunTarnbek({"/E:30"}), 0);

  std::string want = before;
  for (size_t k : {0u, 1u}) want[k * MessageHeader::Size + HeaderLayout::Status] |= 1;
  EXPECT_EQ(bbs.ReadFile("Msgs/EMAIL.Hdr"), want);
  // Anna lost one; the user in the cut record, and Bert (whose mail is in
  // the partial header), are as they were.
  std::string wantUsers = users;
  wantUsers[UserRecord::Size + UserLayout::MailWaiting] = 2;
  EXPECT_EQ(bbs.ReadFile("Data/USERS.DAT"), wantUsers);
  EXPECT_TRUE(Logged(bbs, "@ Processing Private Mail - 2 2"));
  EXPECT_TRUE(Logged(bbs, "- Exiting With Errorlevel 0"));
}

TEST_F(ShortRecords, TwitsDatShorterThanItsRecordIsRunTimeError100) {
  const std::string settings = bbs.ReadFile("TWITS.DAT");
  bbs.WriteFile("TWITS.DAT", settings.substr(0, settings.size() - 100));

  EXPECT_EQ(RunTarnbek({"/D"}), 1);

  EXPECT_THAT(ScreenText(1, 1, 50), testing::Truly([](const std::string& text) {
                // std::regex: GoogleTest's own has no brackets on Windows.
                return std::regex_match(
                    text,
                    std::regex("Exiting With Run-Time Error 100 at [0-9A-F]{4}:[0-9A-F]{4} *"));
              }));
  // The settings were never read, so it is not recreated with defaults, and
  // the log (named in it) gets nothing.
  EXPECT_EQ(bbs.ReadFile("TWITS.DAT"), settings.substr(0, settings.size() - 100));
  EXPECT_FALSE(bbs.Exists("TARNBEK.LOG"));
}

}  // namespace
