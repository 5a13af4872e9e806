// Read-only files and directories where the nightly jobs write, met as an
// ordinary user meets them (the run is a child that drops root's rights):
// each job reports or ends as it promises, and nothing it could not write
// is changed.
#include <sys/stat.h>

#include <filesystem>

#include "bbsdata/message_header.h"
#include "console/text_helpers.h"
#include "shell/startup.h"
#include "support/console_fixture.h"
#include "support/fault_run.h"
#include "support/temp_bbs.h"
#include "support/temp_bbs_bases.h"

namespace {

namespace fs = std::filesystem;

class ReadOnlyFiles : public ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    bbs.EnableLog();
  }
  // The whole BBS writable for the unprivileged run, then the given files
  // and directories (host paths below the main directory) made read-only.
  int RunAsUser(const std::vector<std::string>& parameters,
                const std::vector<std::string>& readOnly) {
    for (const auto& entry : fs::recursive_directory_iterator(bbs.HostPath(""))) {
      chmod(entry.path().c_str(), entry.is_directory() ? 0777 : 0666);
    }
    chmod(bbs.HostPath("").c_str(), 0777);
    for (const std::string& rel : readOnly) {
      chmod(bbs.HostPath(rel).c_str(), fs::is_directory(bbs.HostPath(rel)) ? 0555 : 0444);
    }
    return bbs.Dir().RunUnprivileged([&] { return RunTarnbek(parameters); });
  }
  int32_t DaysAgo(int days) const { return StampDaysBefore(TestMoment(), days); }
  TempBbs bbs;
};

TEST_F(ReadOnlyFiles, DeletionPassesOverAReadOnlyHeaderFile) {
  WriteTestAreas(bbs, {LocalArea("Locked", "LOCKED", 30), LocalArea("Open", "OPEN", 30)});
  WriteHeaderFile(bbs, "LOCKED", {MakeHeader(DaysAgo(40))});
  WriteHeaderFile(bbs, "OPEN", {MakeHeader(DaysAgo(40))});
  const std::string locked = bbs.ReadFile("Msgs/LOCKED.Hdr");

  EXPECT_EQ(RunAsUser({"/D"}, {"Msgs/LOCKED.Hdr"}), 0);

  EXPECT_EQ(bbs.ReadFile("Msgs/LOCKED.Hdr"), locked);
  EXPECT_EQ(ReadHeaderFile(bbs, "OPEN")[0].Raw[HeaderLayout::Status], MessageStatus::Deleted);
  EXPECT_TRUE(Logged(bbs, "@ " + PadText("Locked", 45, '.', 'R') + " Invalid"));
  EXPECT_TRUE(Logged(bbs, "- Exiting With Errorlevel 0"));
}

TEST_F(ReadOnlyFiles, ReadOnlyPrivateMailBaseIsAMissingRequiredFile) {
  WriteUserFile(bbs, {{"Sysop", 1}, {"Anna", 1}});
  WriteHeaderFile(bbs, "EMAIL", {MakeHeader(DaysAgo(60), 0, 100, 1)});
  const std::string mail = bbs.ReadFile("Msgs/EMAIL.Hdr");

  EXPECT_EQ(RunAsUser({"/E:30"}, {"Msgs/EMAIL.Hdr"}), 1);

  EXPECT_EQ(bbs.ReadFile("Msgs/EMAIL.Hdr"), mail);
  EXPECT_TRUE(Logged(bbs, "- File EMAIL.HDR Invalid OR Missing..."));
  EXPECT_TRUE(Logged(bbs, "- Exiting With Errorlevel 1"));
}

TEST_F(ReadOnlyFiles, ReadOnlyUserFileKeepsTheMarksAndTheCounts) {
  WriteUserFile(bbs, {{"Sysop", 1}, {"Anna", 1}});
  WriteHeaderFile(bbs, "EMAIL", {MakeHeader(DaysAgo(60), 0, 100, 1)});
  const std::string users = bbs.ReadFile("Data/USERS.DAT");

  EXPECT_EQ(RunAsUser({"/E:30"}, {"Data/USERS.DAT"}), 0);

  EXPECT_EQ(ReadHeaderFile(bbs, "EMAIL")[0].Raw[HeaderLayout::Status], MessageStatus::Deleted);
  EXPECT_EQ(bbs.ReadFile("Data/USERS.DAT"), users);
  EXPECT_TRUE(Logged(bbs, "@ Processing Private Mail - 1 1"));
  EXPECT_TRUE(Logged(bbs, "- Exiting With Errorlevel 0"));
}

TEST_F(ReadOnlyFiles, ReadOnlyTwitMessageEndsTheFilterWithError5) {
  {
    SettingsFile settings = SettingsFile::Load("TWITS.DAT");
    settings.Record().SetTwitName(0, "BAD GUY");
    settings.Save();
    settings.Close();
  }
  WriteTestAreaFile(bbs, {});
  WriteMsgFile(bbs, "NetMail/2.MSG", "Bad Guy", "Sysop");
  WriteMsgFile(bbs, "NetMail/3.MSG", "Bad Guy", "Sysop");

  EXPECT_EQ(RunAsUser({"/P", "/N"}, {"NetMail/2.MSG"}), 1);

  EXPECT_TRUE(bbs.Exists("NetMail/2.MSG"));
  EXPECT_TRUE(bbs.Exists("NetMail/3.MSG")) << "the run stopped at the read-only message";
  EXPECT_TRUE(Logged(bbs, "- Exiting With Run-Time Error 005"));
  EXPECT_EQ(bbs.ReadFile("TWITS.DAT").size(), SettingsRecord::Size);
}

TEST_F(ReadOnlyFiles, ReadOnlyEchoDirectoryIsScannedWithoutAMark) {
  WriteTestAreas(bbs, {EchoArea("Echo", "ECHO1", "C:\\BBS\\ECHO1\\")});
  WriteMsgFile(bbs, "Echo1/2.MSG", "Someone", "All");

  EXPECT_EQ(RunAsUser({"/P"}, {"Echo1"}), 0);

  EXPECT_TRUE(bbs.Exists("Echo1/2.MSG"));
  EXPECT_FALSE(bbs.Exists("Echo1/TARNBEK.SCN"));
  EXPECT_TRUE(Logged(bbs, "- Exiting With Errorlevel 0"));
}

TEST_F(ReadOnlyFiles, ReadOnlyScanMarkEndsTheRemovalWithError5) {
  WriteTestAreas(bbs, {EchoArea("One", "ECHO1", "C:\\BBS\\ECHO1\\"),
                       EchoArea("Two", "ECHO2", "C:\\BBS\\ECHO2\\")});
  bbs.WriteFile("Echo1/TARNBEK.SCN", "12");
  bbs.WriteFile("Echo2/TARNBEK.SCN", "7");

  EXPECT_EQ(RunAsUser({"/R"}, {"Echo1/TARNBEK.SCN"}), 1);

  EXPECT_EQ(bbs.ReadFile("Echo1/TARNBEK.SCN"), "12");
  EXPECT_EQ(bbs.ReadFile("Echo2/TARNBEK.SCN"), "7");
  EXPECT_TRUE(Logged(bbs, "- Exiting With Run-Time Error 005"));
}

TEST_F(ReadOnlyFiles, ReadOnlySettingsAreNeverTruncated) {
  const std::string settings = bbs.ReadFile("TWITS.DAT");

  EXPECT_EQ(RunAsUser({"/D"}, {"TWITS.DAT"}), 1);

  EXPECT_EQ(bbs.ReadFile("TWITS.DAT"), settings);
}

TEST_F(ReadOnlyFiles, ReadOnlyLogEndsTheRunWithOne) {
  WriteTestAreas(bbs, {LocalArea("General", "GENERAL", 30)});
  WriteHeaderFile(bbs, "GENERAL", {MakeHeader(DaysAgo(40))});
  bbs.WriteFile("TARNBEK.LOG", "old line\r\n");
  const std::string headers = bbs.ReadFile("Msgs/GENERAL.Hdr");

  EXPECT_EQ(RunAsUser({"/D"}, {"TARNBEK.LOG"}), 1);

  EXPECT_EQ(bbs.ReadFile("TARNBEK.LOG"), "old line\r\n");
  EXPECT_EQ(bbs.ReadFile("Msgs/GENERAL.Hdr"), headers) << "the run ended at its first log line";
}

}  // namespace
