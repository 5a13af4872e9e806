// A disk that fills up during the private mail clean-up: the run ends with
// a run-time error, and every message marked before the failure has had its
// recipient's count lowered, so the next run owes at most the one decrement
// that was in hand.
#include "bbsdata/message_header.h"
#include "bbsdata/user_record.h"
#include "shell/startup.h"
#include "support/console_fixture.h"
#include "support/fault_run.h"
#include "support/temp_bbs.h"
#include "support/temp_bbs_bases.h"

namespace {

class DiskFullPrivateMail : public ConsoleTest {
 protected:
  uint32_t DaysAgo(int days) const { return StampDaysBefore(TestMoment(), days); }
  TempBbs bbs;
};

TEST_F(DiskFullPrivateMail, CountsOfMessagesBeforeTheFailureAreLowered) {
  // Users 0 to 2 lie in the first 1536 bytes of USERS.DAT; user 4's record
  // lies beyond the limit, so lowering its count fails like a full disk.
  WriteUserFile(bbs, {{"Sysop", 1}, {"Anna", 3}, {"Bert", 5}, {"Cleo", 0}, {"Dora", 7}});
  const std::vector<MessageHeader> before = {
      MakeHeader(DaysAgo(60), 0, 100, 1), MakeHeader(DaysAgo(60), 0, 100, 2),
      MakeHeader(DaysAgo(60), 0, 100, 4), MakeHeader(DaysAgo(60), 0, 100, 1)};
  WriteHeaderFile(bbs, "EMAIL", before);
  const uint64_t limit = 3 * UserRecord::Size;
  ASSERT_EQ(RunTarnbek({"/N"}), 0);  // TWITS.DAT made before the disk fills

  EXPECT_EQ(RunWithFileSizeLimit(limit, [] { return RunTarnbek({"/E:30"}); }), 1);

  std::vector<MessageHeader> after = ReadHeaderFile(bbs, "EMAIL");
  for (size_t k = 0; k < before.size(); ++k) {
    MessageHeader want = before[k];
    if (k < 3) want.SetFlag(MessageStatus::Deleted);  // up to the failing one
    EXPECT_EQ(after[k].Raw, want.Raw) << "header " << k;
  }
  EXPECT_EQ(ReadUser(bbs, 1).MailWaiting(), 2);
  EXPECT_EQ(ReadUser(bbs, 2).MailWaiting(), 4);
  EXPECT_EQ(ReadUser(bbs, 4).MailWaiting(), 7);  // the decrement in hand

  // The next run marks the rest and lowers its counts; the message whose
  // count was lost is not lowered twice.
  EXPECT_EQ(RunTarnbek({"/E:30"}), 0);
  for (const MessageHeader& header : ReadHeaderFile(bbs, "EMAIL")) {
    EXPECT_TRUE(header.Has(MessageStatus::Deleted));
  }
  EXPECT_EQ(ReadUser(bbs, 1).MailWaiting(), 1);
  EXPECT_EQ(ReadUser(bbs, 2).MailWaiting(), 4);
  EXPECT_EQ(ReadUser(bbs, 4).MailWaiting(), 7);
}

}  // namespace
