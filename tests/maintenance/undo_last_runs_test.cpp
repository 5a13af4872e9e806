#include "maintenance/undo_last_runs.h"

#include <map>
#include <stdexcept>

#include "bbsdata/message_header.h"
#include "console/platform/test_seam.h"
#include "console/test_seam.h"
#include "console/text_helpers.h"
#include "maintenance/delete_old_messages.h"
#include "maintenance/private_mail.h"
#include "nightly_fixture.h"

namespace {

class UndoJob : public NightlyJobTest {
 protected:
  // Two areas and private mail, each with messages of many ages, distinct
  // by their text length, and users with mail waiting.
  void SetUp() override {
    NightlyJobTest::SetUp();
    WriteTestAreas(bbs, {LocalArea("|14General", "GENERAL", 3), LocalArea("Local", "LOCAL", 5)});
    for (std::string_view base : {"GENERAL", "LOCAL"}) {
      std::vector<MessageHeader> headers;
      headers.reserve(900);
      for (int i = 0; i < 900; ++i) {
        headers.push_back(MakeHeader(DaysAgo(i % 40), i % 97 == 0 ? MessageStatus::Deleted : 0,
                                     uint16_t(100 + i)));
      }
      WriteHeaderFile(bbs, base, headers);
    }
    std::vector<MessageHeader> mail;
    mail.reserve(12);
    for (int i = 0; i < 12; ++i) {
      mail.push_back(MakeHeader(DaysAgo(10 * i), 0, uint16_t(300 + i), uint16_t(i % 4)));
    }
    WriteHeaderFile(bbs, "EMAIL", mail);
    WriteUserFile(bbs, {{"Sysop", 2}, {"Anna", 9}, {"Bert", 1}, {"Cleo", 255}});
  }
  void Delete() {
    SetWindow(3, 7, 79, 23);
    DeleteOldMessages(context);
  }
  void CleanUp(int16_t days) {
    SetWindow(3, 7, 79, 23);
    CleanUpPrivateMail(context, days);
  }
  void Undo(int runs = 1) {
    SetWindow(3, 7, 79, 23);
    UndoLastRuns(context, runs);
  }
  std::map<std::string, std::string> Bases() const {
    std::map<std::string, std::string> files;
    for (const char* rel :
         {"Msgs/GENERAL.Hdr", "Msgs/LOCAL.Hdr", "Msgs/EMAIL.Hdr", "Data/USERS.DAT"}) {
      files[rel] = bbs.ReadFile(rel);
    }
    return files;
  }
  // The log from a line on, each as its category and text: the pauses of
  // the jobs move the clock on.
  std::vector<std::string> LogFrom(size_t line) const {
    std::vector<std::string> log = LogLines(bbs), untimed;
    for (size_t i = line; i < log.size(); ++i)
      untimed.push_back(log[i].substr(0, 2) + log[i].substr(11));
    return untimed;
  }
  // Headers of a base whose bytes differ from what it held in `before`.
  size_t Changed(const std::map<std::string, std::string>& before, const std::string& rel) const {
    const std::string& old = before.at(rel);
    const std::string now = bbs.ReadFile(rel);
    size_t changed = 0;
    for (size_t at = 0; at < old.size(); at += MessageHeader::Size) {
      if (old.compare(at, MessageHeader::Size, now, at, MessageHeader::Size) != 0) ++changed;
    }
    return changed;
  }
  // The next run of the program: a Bbs of its own, and so a run of its own
  // in the journal.
  void NewRun() {
    BbsContext data;
    data.DataPath = std::string(TempBbs::kDataPath);
    data.MsgPath = std::string(TempBbs::kMsgPath);
    data.NetmailPath = std::string(TempBbs::kNetmailPath);
    data.Config = bbs.Config;
    context.Close();
    context = Bbs(std::move(data), SettingsFile::Load("TWITS.DAT"));
    settings = &context.Settings();
  }
  static bool OnScreen(std::string_view text) {
    for (int row = 1; row <= 25; ++row) {
      if (ScreenText(row).find(text) != std::string::npos) return true;
    }
    return false;
  }
  static std::string AreaLine(std::string_view name, size_t back, size_t notBack) {
    return "@ " + PadText(name, 45, '.', 'R') + " " + PadText(std::to_string(back), 5, ' ', 'R') +
           " " + PadText(std::to_string(notBack), 5, ' ', 'R');
  }
};

// A limit of 3 typed for 30, and /E:1 for /E:100: the undo gives back every
// byte of every base and of USERS.DAT.
TEST_F(UndoJob, WrongLimitsTakenBackByteForByte) {
  const auto before = Bases();
  CleanUp(1);
  Delete();
  const size_t mail = Changed(before, "Msgs/EMAIL.Hdr");
  const size_t general = Changed(before, "Msgs/GENERAL.Hdr");
  const size_t local = Changed(before, "Msgs/LOCAL.Hdr");
  ASSERT_EQ(mail, 11u);
  ASSERT_GT(general, 700u);
  NewRun();
  const size_t logged = LogLines(bbs).size();

  Undo();

  EXPECT_EQ(Bases(), before);
  EXPECT_EQ(LogFrom(logged), (std::vector<std::string>{
                                 "@ Undoing Deleted Messages...",
                                 "@ Undoing Run Of Tue 22 Dec 2026 09:03:07 (/E:1 /D)",
                                 AreaLine("Private Mail", mail, 0),
                                 AreaLine("General", general, 0),
                                 AreaLine("Local", local, 0),
                                 "@ Messages Back: " + std::to_string(mail + general + local) +
                                     ", Not Back (Packed Or Changed Since): 0",
                                 // Anna three times, Bert once (then he had none), Cleo three
                                 // times; the mail to user number 0 lowered nothing.
                                 "@ Waiting Mail Counts Raised: 7",
                             }));
  EXPECT_TRUE(OnScreen("Run Of Tue 22 Dec 2026 09:03:07 (/E:1 /D)"));
}

// A run stopped after its journal named a block and before the block was
// written, as a kill -9 stops it: the undo gives back what was marked and
// passes over the rest, which was never marked.
TEST_F(UndoJob, RunStoppedHalfWayIsTakenBackWhole) {
  const auto before = Bases();
  int blocks = 0;
  {
    ScopedTestSeam kill([&](std::string_view point) {
      if (point == "deletion: block journaled, not yet written" && ++blocks == 4)
        throw std::runtime_error("killed");
    });
    EXPECT_THROW(Delete(), std::runtime_error);
  }
  ASSERT_NE(Bases(), before);
  NewRun();
  Undo();
  EXPECT_EQ(Bases(), before);
}

TEST_F(UndoJob, SecondUndoChangesNothing) {
  Delete();
  NewRun();
  Undo();
  const auto restored = Bases();
  NewRun();
  const std::string journal = bbs.ReadFile("TARNBEK.UND");
  const size_t logged = LogLines(bbs).size();

  Undo();

  EXPECT_EQ(Bases(), restored);
  EXPECT_EQ(bbs.ReadFile("TARNBEK.UND"), journal);
  EXPECT_EQ(LogFrom(logged),
            (std::vector<std::string>{"@ Undoing Deleted Messages...",
                                      "@ Run Of Tue 22 Dec 2026 09:03:07 (/D) Was Undone Before",
                                      "@ Nothing To Undo"}));
  EXPECT_TRUE(OnScreen("Nothing To Undo"));
}

// The BBS packed GENERAL between the night and the undo: a deleted header
// went and the rest moved up. A header at a record the journal names is
// given back only when it is still the same message; the moved ones are
// passed over and counted, and none is cleared by mistake.
TEST_F(UndoJob, BasePackedSinceIsPassedOverWhereItMoved) {
  WriteTestAreas(bbs, {LocalArea("General", "GENERAL", 30)});
  const std::vector<MessageHeader> night = {
      MakeHeader(DaysAgo(40), 0, 1), MakeHeader(DaysAgo(50), 0, 2), MakeHeader(DaysAgo(60), 0, 3),
      MakeHeader(DaysAgo(70), MessageStatus::Deleted, 4), MakeHeader(DaysAgo(2), 0, 5)};
  WriteHeaderFile(bbs, "GENERAL", night);
  Delete();
  std::vector<MessageHeader> packed = ReadHeaderFile(bbs, "GENERAL");
  packed.erase(packed.begin() + 1);  // the BBS's pack removed the second
  WriteHeaderFile(bbs, "GENERAL", packed);
  NewRun();
  const size_t logged = LogLines(bbs).size();

  Undo();

  std::vector<MessageHeader> after = ReadHeaderFile(bbs, "GENERAL");
  ASSERT_EQ(after.size(), 4u);
  EXPECT_EQ(after[0].Raw, night[0].Raw) << "still at its place: back";
  EXPECT_EQ(after[1].Raw, packed[1].Raw) << "moved up: passed over";
  EXPECT_EQ(after[2].Raw, packed[2].Raw) << "deleted before the night: stays so";
  EXPECT_EQ(after[3].Raw, packed[3].Raw);
  EXPECT_EQ(LogFrom(logged)[2], AreaLine("General", 1, 2));
  EXPECT_EQ(LogFrom(logged)[3], "@ Messages Back: 1, Not Back (Packed Or Changed Since): 2");
}

// /U takes back the last run; /U:N the last N, newest first, passing over
// one that was undone already (never an older one in its place).
TEST_F(UndoJob, EachUndoTakesTheLastRunsPassingOverTheUndone) {
  const auto first = Bases();
  CleanUp(100);
  NewRun();
  const auto second = Bases();
  CleanUp(5);
  NewRun();
  const auto third = Bases();
  Delete();
  ASSERT_NE(Bases(), third);
  NewRun();
  Undo();
  EXPECT_EQ(Bases(), third);
  NewRun();
  Undo(2);
  EXPECT_EQ(Bases(), second);
  NewRun();
  Undo(3);
  EXPECT_EQ(Bases(), first);
}

// A user record that is another user's now (the BBS reused it) gets back no
// count; the message itself comes back.
TEST_F(UndoJob, MailCountGoesBackOnlyToTheSameUser) {
  WriteHeaderFile(bbs, "EMAIL", {MakeHeader(DaysAgo(40), 0, 300, 1)});
  CleanUp(30);
  WriteUserFile(bbs, {{"Sysop", 2}, {"Newcomer", 0}, {"Bert", 1}, {"Cleo", 255}});
  const std::string users = bbs.ReadFile("Data/USERS.DAT");
  NewRun();
  Undo();
  EXPECT_FALSE(ReadHeaderFile(bbs, "EMAIL")[0].Has(MessageStatus::Deleted));
  EXPECT_EQ(bbs.ReadFile("Data/USERS.DAT"), users);
  EXPECT_EQ(LogFrom(0).back(), "@ Waiting Mail Counts Raised: 0, Not Raised (Another User Now): 1");
}

}  // namespace
