// Read-only files and directories where the nightly jobs write, met as an
// ordinary user meets them (the run is a child that drops root's rights):
// each job reports or ends as it promises, and nothing it could not write
// is changed.
#include <sys/stat.h>

#include <filesystem>

#include "bbsdata/message_header.h"
#include "console/text_helpers.h"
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
    return RunUnprivilegedKeepingErrors(bbs, parameters);
  }
  // What the run said on standard error.
  std::string Errors() const { return bbs.Exists("STDERR.TXT") ? bbs.ReadFile("STDERR.TXT") : ""; }
  // A line of the log that starts so, and holds `then` after it; what
  // follows names the host path tried, which depends on the machine (and
  // a log line stops at 255 characters).
  bool LoggedAround(std::string_view start, std::string_view then) const {
    const std::vector<std::string> lines = UntimedLogLines(bbs);
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
      return line.starts_with(start) && line.find(then, start.size()) != std::string::npos;
    });
  }
  uint32_t DaysAgo(int days) const { return StampDaysBefore(TestMoment(), days); }
  TempBbs bbs;
};

// A base that is there but cannot be written is no missing base: the sysop
// hears which and why, on screen, in the log and on standard error, and the
// exit level says that part of the night's work was not done.
TEST_F(ReadOnlyFiles, ReadOnlyHeaderFileIsNamedAndTheRunEndsWithTwo) {
  WriteTestAreas(bbs, {LocalArea("Locked", "LOCKED", 30), LocalArea("Open", "OPEN", 30),
                       LocalArea("Gone", "GONE", 30)});
  WriteHeaderFile(bbs, "LOCKED", {MakeHeader(DaysAgo(40))});
  WriteHeaderFile(bbs, "OPEN", {MakeHeader(DaysAgo(40))});
  const std::string locked = bbs.ReadFile("Msgs/LOCKED.Hdr");

  EXPECT_EQ(RunAsUser({"/D"}, {"Msgs/LOCKED.Hdr"}), 2);

  EXPECT_EQ(bbs.ReadFile("Msgs/LOCKED.Hdr"), locked);
  EXPECT_EQ(ReadHeaderFile(bbs, "OPEN")[0].Raw[HeaderLayout::Status], MessageStatus::Deleted);
  EXPECT_TRUE(Logged(bbs, "@ " + PadText("Locked", 45, '.', 'R') + " Read-Only"));
  EXPECT_TRUE(Logged(bbs, "@ " + PadText("Gone", 45, '.', 'R') + " Invalid"));
  const std::string refusal =
      "LOCKED.HDR Cannot Be Written (Read-Only): C:\\BBS\\MSGS\\LOCKED.HDR - Area Locked Was "
      "Not Processed (";
  EXPECT_TRUE(LoggedAround("- " + refusal, "tried "));
  const std::string errors = Errors();
  EXPECT_TRUE(errors.starts_with(refusal)) << errors;
  EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
  EXPECT_TRUE(Logged(bbs, "- Exiting With Errorlevel 2"));
}

TEST_F(ReadOnlyFiles, ReadOnlyPrivateMailBaseIsNamedAndTheLaterJobsRun) {
  WriteUserFile(bbs, {{"Sysop", 1}, {"Anna", 1}});
  WriteHeaderFile(bbs, "EMAIL", {MakeHeader(DaysAgo(60), 0, 100, 1)});
  WriteTestAreas(bbs, {LocalArea("Open", "OPEN", 30)});
  WriteHeaderFile(bbs, "OPEN", {MakeHeader(DaysAgo(40))});
  const std::string mail = bbs.ReadFile("Msgs/EMAIL.Hdr");

  EXPECT_EQ(RunAsUser({"/E:30", "/D"}, {"Msgs/EMAIL.Hdr"}), 2);

  EXPECT_EQ(bbs.ReadFile("Msgs/EMAIL.Hdr"), mail);
  EXPECT_EQ(ReadHeaderFile(bbs, "OPEN")[0].Raw[HeaderLayout::Status], MessageStatus::Deleted);
  EXPECT_TRUE(
      LoggedAround("- EMAIL.HDR Cannot Be Written (Read-Only): C:\\BBS\\MSGS\\EMAIL.HDR - "
                   "No Private Mail Was Deleted (",
                   "tried "));
  EXPECT_TRUE(Logged(bbs, "- Exiting With Errorlevel 2"));
}

// Mail marked without its count lowered would be passed over as deleted on
// every later night, its count never lowered: such mail is left for a night
// when USERS.DAT can be written. Mail to no user of this BBS is marked.
TEST_F(ReadOnlyFiles, ReadOnlyUserFileLeavesTheMailToUsersAndSaysWhy) {
  WriteUserFile(bbs, {{"Sysop", 1}, {"Anna", 1}});
  WriteHeaderFile(bbs, "EMAIL",
                  {MakeHeader(DaysAgo(60), 0, 100, 1), MakeHeader(DaysAgo(60), 0, 100, 0)});
  const std::string users = bbs.ReadFile("Data/USERS.DAT");

  EXPECT_EQ(RunAsUser({"/E:30"}, {"Data/USERS.DAT"}), 2);

  std::vector<MessageHeader> mail = ReadHeaderFile(bbs, "EMAIL");
  EXPECT_EQ(mail[0].Raw[HeaderLayout::Status], 0) << "mail to Anna";
  EXPECT_EQ(mail[1].Raw[HeaderLayout::Status], MessageStatus::Deleted) << "netmail";
  EXPECT_EQ(bbs.ReadFile("Data/USERS.DAT"), users);
  EXPECT_TRUE(Logged(bbs, "@ Processing Private Mail - 2 1"));
  const std::string refusal =
      "USERS.DAT Cannot Be Written (Read-Only): C:\\BBS\\DATA\\USERS.DAT - 1 Old Private "
      "Messages Were Not Deleted, As Their Recipients' Mail Counts Could Not Be Lowered "
      "(";
  EXPECT_TRUE(LoggedAround("- " + refusal, "tried "));
  const std::string errors = Errors();
  EXPECT_TRUE(errors.starts_with(refusal)) << errors;
  EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
  EXPECT_TRUE(Logged(bbs, "- Exiting With Errorlevel 2"));
}

// Nothing is marked that the undo journal cannot name first: with a
// TARNBEK.UND that cannot be written, /D and /E: change nothing, and /U
// cannot mark what it undid; each says so and the run ends with 2.
TEST_F(ReadOnlyFiles, ReadOnlyUndoJournalChangesNothing) {
  WriteTestAreas(bbs, {LocalArea("Open", "OPEN", 30)});
  WriteHeaderFile(bbs, "OPEN", {MakeHeader(DaysAgo(40))});
  WriteUserFile(bbs, {{"Sysop", 1}, {"Anna", 1}});
  WriteHeaderFile(bbs, "EMAIL", {MakeHeader(DaysAgo(60), 0, 100, 1)});
  bbs.WriteFile("TARNBEK.UND", "");
  const std::string open = bbs.ReadFile("Msgs/OPEN.Hdr");
  const std::string mail = bbs.ReadFile("Msgs/EMAIL.Hdr");

  EXPECT_EQ(RunAsUser({"/E:30", "/D"}, {"TARNBEK.UND"}), 2);

  EXPECT_EQ(bbs.ReadFile("Msgs/OPEN.Hdr"), open);
  EXPECT_EQ(bbs.ReadFile("Msgs/EMAIL.Hdr"), mail);
  EXPECT_TRUE(LoggedAround("- Undo Journal Cannot Be Written (TARNBEK.UND: ",
                           "(TARNBEK_DRIVE_C)): No Private Mail Was Deleted"));
  EXPECT_TRUE(LoggedAround("- Undo Journal Cannot Be Written (TARNBEK.UND: ",
                           "(TARNBEK_DRIVE_C)): No Message Was Deleted"));
  EXPECT_EQ(RunAsUser({"/U"}, {"TARNBEK.UND"}), 2);
  EXPECT_TRUE(LoggedAround("- Undo Journal Cannot Be Used (TARNBEK.UND: ",
                           "(TARNBEK_DRIVE_C)): Nothing Was Undone"));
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
    return RunUnprivilegedKeepingErrors(bbs, {"/P"});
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
