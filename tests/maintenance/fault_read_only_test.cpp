// Read-only files and directories where the nightly jobs write, met as an
// ordinary user meets them (the run is a child that drops root's rights):
// each job reports or ends as it promises, and nothing it could not write
// is changed.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "bbsdata/message_header.h"
#include "console/platform/error_output.h"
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

// A count that could not be lowered is named with why, and the run ends
// with the level of a job that did not do all it was asked.
TEST_F(ReadOnlyFiles, ReadOnlyUserFileKeepsTheMarksAndSaysWhy) {
  WriteUserFile(bbs, {{"Sysop", 1}, {"Anna", 1}});
  WriteHeaderFile(bbs, "EMAIL", {MakeHeader(DaysAgo(60), 0, 100, 1)});
  const std::string users = bbs.ReadFile("Data/USERS.DAT");

  EXPECT_EQ(RunAsUser({"/E:30"}, {"Data/USERS.DAT"}), 2);

  EXPECT_EQ(ReadHeaderFile(bbs, "EMAIL")[0].Raw[HeaderLayout::Status], MessageStatus::Deleted);
  EXPECT_EQ(bbs.ReadFile("Data/USERS.DAT"), users);
  EXPECT_TRUE(Logged(bbs, "@ Processing Private Mail - 1 1"));
  const std::vector<std::string> lines = UntimedLogLines(bbs);
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
    return line.starts_with(
        "- Mail Waiting Not Lowered For 1 Message - USERS.DAT: permission denied: it "
        "belongs to root (r--r--r--) and this run is nobody: tried ");
  })) << testing::PrintToString(lines);
  EXPECT_TRUE(Logged(bbs, "- Exiting With Errorlevel 2"));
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

// The twit filter over one echomail area ECHO1 (scanned), whose directory
// holds message 2 from a twit, below or at the mark, 4 from no twit and 5
// from a twit.
class ReadOnlyScanMark : public ReadOnlyFiles {
 protected:
  void SetUp() override {
    ReadOnlyFiles::SetUp();
    SettingsFile settings = SettingsFile::Load("TWITS.DAT");
    settings.Record().SetTwitName(0, "BAD GUY");
    settings.Record().SetArea(0, {"ECHO1", 1, 0});
    settings.Save();
    settings.Close();
    WriteTestAreas(bbs, {EchoArea("Echo", "ECHO1", "C:\\BBS\\ECHO1\\")});
    WriteMsgFile(bbs, "Echo1/2.MSG", "Bad Guy", "All");
    WriteMsgFile(bbs, "Echo1/4.MSG", "Someone", "All");
    WriteMsgFile(bbs, "Echo1/5.MSG", "Bad Guy", "All");
  }
  // Runs /P as an ordinary user; what it would print on standard error is
  // kept in STDERR.TXT.
  std::string StandardError() const { return bbs.ReadFile("STDERR.TXT"); }
  int RunAsUserKeepingErrors(const std::vector<std::string>& readOnly) {
    for (const auto& entry : fs::recursive_directory_iterator(bbs.HostPath(""))) {
      chmod(entry.path().c_str(), entry.is_directory() ? 0777 : 0666);
    }
    chmod(bbs.HostPath("").c_str(), 0777);
    for (const std::string& rel : readOnly) {
      chmod(bbs.HostPath(rel).c_str(), fs::is_directory(bbs.HostPath(rel)) ? 0555 : 0444);
    }
    const std::string errors = bbs.HostPath("STDERR.TXT");
    return bbs.Dir().RunUnprivileged([&] {
      const int level = RunTarnbek({"/P"});
      std::ofstream out(errors, std::ios::binary);
      for (const std::string& line : TakeDiagnostics()) out << EscapedErrorLine(line) << "\n";
      return level;
    });
  }
  std::string Tree() const {
    std::string all;
    for (const char* rel : {"TWITS.DAT", "Echo1/2.MSG", "Echo1/4.MSG", "Echo1/5.MSG"}) {
      all += std::string(rel) + ":" + (bbs.Exists(rel) ? bbs.ReadFile(rel) : "(gone)") + "\n";
    }
    return all;
  }
};

// Before, a mark that could not be written was not read either: the
// directory was scanned from mark 1 (message 2 of the twit removed) with
// exit level 0, every run. Now the mark is read and its first rewrite ends
// the run with error 5, naming the file.
TEST_F(ReadOnlyScanMark, ReadOnlyMarkIsReadAndItsRewriteIsError5) {
  bbs.WriteFile("Echo1/TARNBEK.SCN", "3");
  const std::string tree = Tree();

  EXPECT_EQ(RunAsUserKeepingErrors({"Echo1/TARNBEK.SCN"}), 1);

  EXPECT_EQ(Tree(), tree) << "message 4, the first above the mark, was examined and kept";
  EXPECT_EQ(bbs.ReadFile("Echo1/TARNBEK.SCN"), "3");
  EXPECT_TRUE(Logged(bbs, "- Exiting With Run-Time Error 005"));
  EXPECT_NE(StandardError().find("run-time error 5 (access denied): C:\\BBS\\ECHO1\\TARNBEK.SCN"),
            std::string::npos)
      << StandardError();
}

TEST_F(ReadOnlyScanMark, ReadOnlyMarkWithNothingAboveItIsNoFault) {
  bbs.WriteFile("Echo1/TARNBEK.SCN", "5");
  const std::string tree = Tree();

  EXPECT_EQ(RunAsUserKeepingErrors({"Echo1/TARNBEK.SCN"}), 0);

  EXPECT_EQ(Tree(), tree);
  EXPECT_EQ(bbs.ReadFile("Echo1/TARNBEK.SCN"), "5");
  EXPECT_TRUE(Logged(bbs, "- Exiting With Errorlevel 0"));
}

// A linked mark is not read (it could lead anywhere on the host) and never
// written: the area is not scanned at all and the run ends with error 5.
TEST_F(ReadOnlyScanMark, LinkedMarkIsError5BeforeAnyMessage) {
  bbs.WriteFile("OUTSIDE.TXT", "3");
  fs::create_symlink(bbs.HostPath("OUTSIDE.TXT"), bbs.HostPath("Echo1/TARNBEK.SCN"));
  const std::string tree = Tree();

  EXPECT_EQ(RunAsUserKeepingErrors({}), 1);

  EXPECT_EQ(Tree(), tree);
  EXPECT_EQ(bbs.ReadFile("OUTSIDE.TXT"), "3");
  EXPECT_TRUE(fs::is_symlink(bbs.HostPath("Echo1/TARNBEK.SCN")));
  EXPECT_TRUE(Logged(bbs, "- Exiting With Run-Time Error 005"));
  EXPECT_NE(StandardError().find("TARNBEK.SCN"), std::string::npos) << StandardError();
}

// A read-only directory without a mark: before, it was scanned from mark 1
// with nothing written and exit level 0; now the mark that cannot be
// created is error 5 before any message is examined.
TEST_F(ReadOnlyScanMark, MarkThatCannotBeCreatedIsError5) {
  const std::string tree = Tree();

  EXPECT_EQ(RunAsUserKeepingErrors({"Echo1"}), 1);

  EXPECT_EQ(Tree(), tree);
  EXPECT_FALSE(bbs.Exists("Echo1/TARNBEK.SCN"));
  EXPECT_TRUE(Logged(bbs, "- Exiting With Run-Time Error 005"));
  EXPECT_NE(StandardError().find("TARNBEK.SCN"), std::string::npos) << StandardError();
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
