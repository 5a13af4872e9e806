// One table of the age rule, run through both jobs that use it, deletion by
// age (/D) and the private mail clean-up (/E:), with the clock set to each
// night: a message is old enough when more real calendar days than the
// limit lie between the day it was written and today, whatever the BBS's
// stamp encoding does at the turn of 2026, 2030, around 29 February 2028
// and past 2^31 seconds in 2038.
#include "bbsdata/message_dates.h"
#include "maintenance/delete_old_messages.h"
#include "maintenance/private_mail.h"
#include "nightly_fixture.h"

namespace {

DosDateTime Day(int year, int month, int day, int hour = 21) {
  return {year, month, day, DayOfWeek(year, month, day), hour, 30, 0, 0};
}

struct AgeCase {
  DosDateTime Today;
  DosDateTime Written;  // 0 as year: the stamp below
  uint32_t Stamp;
  int16_t Limit;
  bool Marked;
};

AgeCase Written(DosDateTime today, DosDateTime written, int16_t limit, bool marked) {
  return {today, written, DateStamp(written), limit, marked};
}
AgeCase Stamped(DosDateTime today, uint32_t stamp, int16_t limit, bool marked) {
  return {today, {}, stamp, limit, marked};
}

const AgeCase kCases[] = {
    // 1995: the encoding agrees with the calendar all year.
    Written(Day(1995, 3, 15), Day(1995, 2, 13, 8), 30, false),
    Written(Day(1995, 3, 15), Day(1995, 2, 12, 23), 30, true),
    // The start of 2026: the stamps count a leap day on 1 January.
    Written(Day(2026, 1, 30, 0), Day(2025, 12, 31, 23), 30, false),
    Written(Day(2026, 1, 30), Day(2025, 12, 30), 30, true),
    Written(Day(2026, 1, 1), Day(2025, 12, 31), 1, false),
    Written(Day(2026, 1, 1), Day(2025, 12, 30), 1, true),
    Written(Day(2026, 1, 2), Day(2026, 1, 1), 1, false),
    // The start of 2030 the same.
    Written(Day(2030, 1, 5), Day(2029, 12, 6), 30, false),
    Written(Day(2030, 1, 5), Day(2029, 12, 5), 30, true),
    // 29 February 2028 has the stamp of 1 March and counts as 1 March.
    Written(Day(2028, 3, 30), Day(2028, 2, 29), 29, false),
    Written(Day(2028, 3, 31), Day(2028, 2, 29), 29, true),
    Written(Day(2028, 3, 30), Day(2028, 2, 28), 30, true),
    Written(Day(2028, 2, 29), Day(2028, 1, 30), 30, false),
    Written(Day(2028, 2, 29), Day(2028, 1, 29), 30, true),
    Written(Day(2028, 3, 2), Day(2028, 2, 29), 1, false),
    Written(Day(2028, 3, 2), Day(2028, 2, 28), 1, true),
    // 2038-01-19 and after: stamps past 2^31 seconds go on counting.
    Written(Day(2038, 1, 19), Day(2037, 12, 20), 30, false),
    Written(Day(2038, 1, 19), Day(2037, 12, 19), 30, true),
    Written(Day(2038, 2, 20), Day(2038, 1, 21), 30, false),
    Written(Day(2038, 2, 20), Day(2038, 1, 20), 30, true),
    Written(Day(2100, 6, 1), Day(2100, 1, 1), 100, true),
    Written(Day(2100, 6, 1), Day(2100, 5, 31), 1, false),
    // No valid date: kept whatever the limit.
    Stamped(Day(2026, 1, 30), 0, 1, false),
    Stamped(Day(2026, 1, 30), kFirstDatedStamp - 1, 1, false),
    Stamped(Day(2026, 1, 30), kFirstDatedStamp, 1, true),
};

std::string Describe(const AgeCase& c) {
  auto date = [](const DosDateTime& t) {
    return std::to_string(t.Year) + "-" + std::to_string(t.Month) + "-" + std::to_string(t.Day);
  };
  return "today " + date(c.Today) + ", written " +
         (c.Written.Year == 0 ? "stamp " + std::to_string(c.Stamp) : date(c.Written)) + ", limit " +
         std::to_string(c.Limit);
}

class AgeRuleJobs : public NightlyJobTest {};

TEST_F(AgeRuleJobs, DeletionAndPrivateMailMarkByCalendarDays) {
  for (const AgeCase& c : kCases) {
    Clock().Set(c.Today);
    WriteTestAreas(bbs, {LocalArea("General", "GENERAL", c.Limit)});
    WriteHeaderFile(bbs, "GENERAL", {MakeHeader(c.Stamp)});
    WriteHeaderFile(bbs, "EMAIL", {MakeHeader(c.Stamp, 0, 100, 1)});
    WriteUserFile(bbs, {{"Sysop", 0}, {"Anna", 5}});

    SetWindow(3, 7, 79, 23);
    DeleteOldMessages(context);
    SetWindow(3, 7, 79, 23);
    CleanUpPrivateMail(context, c.Limit);

    EXPECT_EQ(ReadHeaderFile(bbs, "GENERAL")[0].Has(MessageStatus::Deleted), c.Marked)
        << "/D, " << Describe(c);
    EXPECT_EQ(ReadHeaderFile(bbs, "EMAIL")[0].Has(MessageStatus::Deleted), c.Marked)
        << "/E:, " << Describe(c);
    EXPECT_EQ(ReadUser(bbs, 1).MailWaiting(), c.Marked ? 4 : 5) << "/E:, " << Describe(c);
  }
}

}  // namespace
