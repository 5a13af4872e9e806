// A post made after 2038-01-19 gets the stamp the BBS's encoding gives that
// date, past 2^31 seconds, and ages like any other: the private mail
// clean-up marks it once its days have passed.
#include "bbsdata/message_dates.h"
#include "maintenance/private_mail.h"
#include "posting/auto_post.h"
#include "posting_fixture.h"

namespace {

class AutoPostStamp : public PostingTest {};

TEST_F(AutoPostStamp, PostAfter2038AgesLikeAnyOther) {
  Clock().Set({2040, 7, 4, DayOfWeek(2040, 7, 4), 12, 0, 0, 0});
  AutoPost(context, {"NEWS.TXT", MessageType::Email, "EMAIL", "john doe", "harbour master",
                     "Tide tables", "", ""});
  std::vector<MessageHeader> mail = ReadHeaderFile(bbs, "Email");
  ASSERT_EQ(mail.size(), 2u);
  // 70 years of 365 days, 17 leap days, 181 days before July, the 4th, noon.
  const uint32_t stamp = (70u * 365 + 17 + 181 + 4) * 86400 + 12 * 3600;
  EXPECT_EQ(mail[1].DateStamp(), stamp);
  EXPECT_GT(stamp, uint32_t{INT32_MAX});
  EXPECT_EQ(GetLong(mail[1].Raw, HeaderLayout::DateStamp), stamp);

  Clock().Set({2040, 8, 3, DayOfWeek(2040, 8, 3), 4, 0, 0, 0});  // 30 days later: kept
  SetWindow(3, 7, 79, 23);
  CleanUpPrivateMail(context, 30);
  EXPECT_FALSE(ReadHeaderFile(bbs, "Email")[1].Has(MessageStatus::Deleted));
  Clock().Set({2040, 8, 4, DayOfWeek(2040, 8, 4), 4, 0, 0, 0});  // 31 days: marked
  CleanUpPrivateMail(context, 30);
  EXPECT_TRUE(ReadHeaderFile(bbs, "Email")[1].Has(MessageStatus::Deleted));
}

}  // namespace
