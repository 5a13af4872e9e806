/*
 * Drives the private mail clean-up against a temporary BBS: each test writes a header base called
 * EMAIL, mostly with a user file beside it, calls Run, and reads back the headers, user records,
 * log and screen. Comparing whole raw records shows that nothing but the expected bytes changed.
 * The clock is simulated, so ages, pauses and log times are exact. A refused job is remembered
 * outside the fixture, so the test that causes one has to reset it.
 */
#include "maintenance/private_mail.h"

#include <cstdio>

#include <gmock/gmock.h>
#include "bbsdata/message_header.h"
#include "console/program_exit.h"

#include "console/job_refusal.h"
#include "console/platform/test_seam.h"
#include "console/test_seam.h"
#include "nightly_fixture.h"

namespace {

class PrivateMailJob : public NightlyJobTest {
 protected:
  // The window is set up first because the job writes its progress there; the rows and columns
  // checked below depend on that position.
  void Run(int16_t days) {
    ProcessingAreasWindow();
    CleanUpPrivateMail(context, days);
  }
};

// toUser is an index into kUsers and may point nowhere. marked says whether the deleted flag must
// be set after the run, so it is also true for a message that was deleted beforehand.
struct MailCase {
  const char* what;
  int age;
  uint8_t status;
  uint16_t toUser;
  bool marked;
};

// Users 0..4; user 3 has no mail waiting.
const std::vector<TestUser> kUsers = {
    {"Sysop", 1}, {"Anna", 1}, {"Bert", 5}, {"Cleo", 0}, {"Dora", 7}};

const MailCase kMail[] = {
    {"31 days, to Bert", 31, 0, 2, true},
    {"40 days, to Bert", 40, 0, 2, true},
    {"50 days, to Bert", 50, 0, 2, true},
    {"exactly 30 days, to Bert", 30, 0, 2, false},
    {"to user number 0", 60, 0, 0, true},
    {"to a user past the end", 60, 0, 9, true},
    {"to Cleo, nothing waiting", 60, 0, 3, true},
    {"already deleted, to Dora", 60, MessageStatus::Deleted, 4, true},
    {"permanent, to Anna", 100, MessageStatus::Permanent, 1, false},
};

// With a limit of 30, a message of exactly 30 days stays and one of 31 goes. Seven of the nine
// headers end up deleted, and the count in the log includes the one that was already deleted.
TEST_F(PrivateMailJob, MarksOldMailAndLowersEachRecipientOnce) {
  std::vector<MessageHeader> before;
  for (const MailCase& c : kMail) {
    before.push_back(MakeHeader(DaysAgo(c.age), c.status, 100, c.toUser));
  }
  WriteHeaderFile(bbs, "EMAIL", before);
  WriteUserFile(bbs, kUsers);
  std::vector<UserRecord> usersBefore;
  for (uint32_t u = 0; u < kUsers.size(); ++u) usersBefore.push_back(ReadUser(bbs, u));

  Run(30);

  std::vector<MessageHeader> after = ReadHeaderFile(bbs, "EMAIL");
  for (size_t i = 0; i < std::size(kMail); ++i) {
    MessageHeader want = before[i];
    // Byte 257 holds the status flags. OR leaves the already deleted message as it was, so its
    // expected record equals the old one.
    if (kMail[i].marked) want.Raw[257] |= MessageStatus::Deleted;
    EXPECT_EQ(after[i].Raw, want.Raw) << kMail[i].what;
  }
  // Bert has three old messages, so 5 becomes 2. Dora keeps 7 because her message was deleted
  // before, Cleo stays at 0 instead of wrapping to 255, and the Sysop keeps 1 because mail to user
  // number 0 lowers nobody.
  const uint8_t wantWaiting[] = {1, 1, 2, 0, 7};
  for (uint32_t u = 0; u < kUsers.size(); ++u) {
    UserRecord want = usersBefore[u];
    want.SetMailWaiting(wantWaiting[u]);
    EXPECT_EQ(ReadUser(bbs, u).Raw, want.Raw) << "user " << u;
  }
  EXPECT_EQ(LogLines(bbs), std::vector<std::string>{Logged('@', "Processing Private Mail - 9 7")});
  EXPECT_EQ(ScreenText(7, 3, 26), "Processing: Private Mail");
  EXPECT_EQ(ScreenAttr(15, 7), 0x1E);
  EXPECT_EQ(ScreenText(7, 59, 68), "9       7 ");
  EXPECT_EQ(ScreenAttr(67, 7), 0x1C);
}

// Two runs at once: the other run marks a message (and lowers its count)
// after this one read it and before this one marks it. The header is read
// again under the lock the runs share, so the count goes down once.
TEST_F(PrivateMailJob, MailAnotherRunMarkedMeanwhileIsLoweredOnce) {
  std::vector<MessageHeader> mail = {MakeHeader(DaysAgo(60), 0, 100, 2),
                                     MakeHeader(DaysAgo(60), 0, 100, 2)};
  WriteHeaderFile(bbs, "EMAIL", mail);
  WriteUserFile(bbs, kUsers);
  int heard = 0;
  ScopedTestSeam otherRun([&](std::string_view point) {
    // The comparison comes first, so heard counts this point only. The other run acts at the first
    // of the two hits and leaves the second message to this run.
    if (point != "private mail: old message found, not yet marked" || heard++ != 0) return;
    std::vector<MessageHeader> now = mail;
    now[0].SetFlag(MessageStatus::Deleted);
    WriteHeaderFile(bbs, "EMAIL", now);
    std::vector<TestUser> users = kUsers;
    users[2].MailWaiting = 4;
    WriteUserFile(bbs, users);
  });

  Run(30);

  EXPECT_EQ(heard, 2);
  for (const MessageHeader& header : ReadHeaderFile(bbs, "EMAIL")) {
    EXPECT_TRUE(header.Has(MessageStatus::Deleted));
  }
  EXPECT_EQ(ReadUser(bbs, 2).MailWaiting(), 3) << "5, lowered once by each run";
  EXPECT_EQ(LogLines(bbs), std::vector<std::string>{Logged('@', "Processing Private Mail - 2 2")});
}

// No user file is written here, and the single log line shows that an empty base brings no
// complaint about it.
TEST_F(PrivateMailJob, EmptyBaseHasNoMessages) {
  WriteHeaderFile(bbs, "EMAIL", {});
  Run(30);
  EXPECT_EQ(ScreenText(7, 59, 69), "No Messages");
  EXPECT_EQ(LogLines(bbs),
            std::vector<std::string>{Logged('@', "Processing Private Mail - No Messages")});
}

TEST_F(PrivateMailJob, MissingUserFileKeepsTheMarksAndGoesOn) {
  WriteHeaderFile(bbs, "EMAIL",
                  {MakeHeader(DaysAgo(90), 0, 100, 2), MakeHeader(DaysAgo(90), 0, 100, 3)});
  Run(30);
  for (const MessageHeader& header : ReadHeaderFile(bbs, "EMAIL")) {
    EXPECT_TRUE(header.Has(MessageStatus::Deleted));
  }
  EXPECT_EQ(Clock().Pauses(), (std::vector<int>{2000, 100, 2000, 100}));
  // The counts that could not be lowered are named once, with why.
  const std::vector<std::string> lines = LogLines(bbs);
  ASSERT_GE(lines.size(), 2u);
  // The last argument is the second in the log time: the clock starts at second 7 and the four
  // pauses add 4.2 seconds, which gives 11.
  EXPECT_EQ(lines[lines.size() - 2], Logged('@', "Processing Private Mail - 2 2", 11));
  EXPECT_THAT(lines.back(), testing::StartsWith(Logged(
                                '-',
                                "Mail Waiting Not Lowered For 2 Messages - USERS.DAT: not found: "
                                "tried ",
                                11)));
  EXPECT_TRUE(AnyJobRefused());
  ResetJobRefusals();
}

TEST_F(PrivateMailJob, MissingBaseEndsTheRun) {
  try {
    Run(30);
    // Without this line a job that returned normally would skip the check of the exit level
    // unnoticed.
    ADD_FAILURE() << "the job went on";
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.Level, 1);
  }
  EXPECT_EQ(LogLines(bbs).back(), Logged('-', "File EMAIL.HDR Invalid OR Missing..."));
}

}  // namespace
