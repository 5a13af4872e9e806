#include "bbsdata/message_dates.h"

#include <gtest/gtest.h>

#include <optional>

#include "bbsdata/message_header.h"

namespace {
DosDateTime At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
  DosDateTime t;
  t.Year = year, t.Month = month, t.Day = day;
  t.Hour = hour, t.Minute = minute, t.Second = second;
  return t;
}
DosDateTime At(const CalendarDate& date, int hour = 0) {
  return At(date.Year, date.Month, date.Day, hour);
}
// A message's age as the sysop counts it: whole calendar days from the date
// of the stamp to the date of `today` (negative for a stamp dated later);
// nothing when it has no valid date. The age rule must agree with it.
std::optional<int32_t> MessageAge(uint32_t stamp, const DosDateTime& today) {
  std::optional<CalendarDate> written = StampDate(stamp);
  if (!written) return std::nullopt;
  return CalendarDayNumber(DateOf(today)) - CalendarDayNumber(*written);
}
}  // namespace

TEST(MessageDates, DaysBeforeMonthHasNoLeapDay) {
  EXPECT_EQ(DaysBeforeMonth(1), 0);
  EXPECT_EQ(DaysBeforeMonth(3), 59);
  EXPECT_EQ(DaysBeforeMonth(12), 334);
}

TEST(MessageDates, DateStampKeepsTheBbsEncodingPast2038) {
  struct Case {
    DosDateTime when;
    uint32_t stamp;
  };
  for (const Case& c : {
           Case{At(1995, 1, 1), 789004800u},
           Case{At(1995, 3, 15, 20, 30, 0), 795385800u},
           // 1998: seven leap days counted, the day of month added whole.
           Case{At(1998, 1, 1), (28 * 365 + 0 + 1 + 7) * 86400u},
           Case{At(2026, 3, 1, 23, 59, 59), (56 * 365 + 59 + 1 + 14) * 86400u + 86399u},
           // Past 2^31 seconds the stamp goes on counting, unsigned.
           Case{At(2038, 1, 20), (68 * 365 + 0 + 20 + 17) * 86400u},
           Case{At(2100, 6, 1, 12), (130 * 365 + 151 + 1 + 32) * 86400u + 12 * 3600u},
       }) {
    EXPECT_EQ(DateStamp(c.when), c.stamp) << c.when.Year;
  }
  EXPECT_GT(DateStamp(At(2038, 1, 20)), uint32_t{INT32_MAX});
}

TEST(MessageDates, EveryStampReadsBackAsTheDateItWasWrittenOn) {
  const int32_t first = CalendarDayNumber({1970, 1, 8});
  const int32_t last = CalendarDayNumber({2106, 2, 4});  // the last day whole in 32 bits
  for (int32_t day = first; day <= last; ++day) {
    const CalendarDate date = DateOfDayNumber(day);
    ASSERT_EQ(CalendarDayNumber(date), day);
    CalendarDate want = date;
    // 29 February and 1 March share their stamp; it reads as 1 March.
    if (date.Month == 2 && date.Day == 29) want = {date.Year, 3, 1};
    for (int hour : {0, 23}) {
      std::optional<CalendarDate> got = StampDate(DateStamp(At(date, hour)));
      ASSERT_TRUE(got.has_value()) << date.Year << "-" << date.Month << "-" << date.Day;
      ASSERT_EQ(*got, want) << date.Year << "-" << date.Month << "-" << date.Day;
    }
  }
}

TEST(MessageDates, StampsWithoutAValidDate) {
  EXPECT_FALSE(StampDate(0).has_value());
  EXPECT_FALSE(StampDate(kFirstDatedStamp - 1).has_value());
  EXPECT_EQ(StampDate(kFirstDatedStamp), (CalendarDate{1970, 1, 7}));
  EXPECT_FALSE(MessageAge(0, At(2026, 1, 1)).has_value());
  // The day the encoding counts as a leap day at the turn of 1974 is no
  // date of its own: it reads as 1 January.
  EXPECT_EQ(StampDate((3 * 365 + 0 + 334 + 31 + 1) * 86400u), (CalendarDate{1974, 1, 1}));
}

TEST(MessageDates, AgeIsInCalendarDays) {
  struct Case {
    const char* what;
    DosDateTime today;
    DosDateTime written;
    int32_t age;
  };
  for (const Case& c : {
           Case{"1995, no seam", At(1995, 3, 15, 8), At(1995, 2, 13, 22), 30},
           Case{"across the leap day the stamps put on 1 January 2026", At(2026, 1, 30),
                At(2025, 12, 31, 23), 30},
           Case{"2030 the same", At(2030, 1, 5), At(2029, 12, 6), 30},
           Case{"29 February 2028 reads as 1 March", At(2028, 3, 31), At(2028, 2, 29), 30},
           Case{"28 February 2028", At(2028, 3, 31), At(2028, 2, 28), 32},
           Case{"today the 29 February", At(2028, 2, 29), At(2028, 1, 30), 30},
           Case{"across 2038-01-19", At(2038, 2, 18), At(2038, 1, 19, 3), 30},
           Case{"2100 is no leap year", At(2100, 3, 1), At(2100, 2, 28), 1},
           Case{"written later than today", At(2026, 1, 1), At(2026, 1, 3), -2},
       }) {
    std::optional<int32_t> age = MessageAge(DateStamp(c.written), c.today);
    ASSERT_TRUE(age.has_value()) << c.what;
    EXPECT_EQ(*age, c.age) << c.what;
  }
}

// The rule is worked out once per limit; it must say what the age does for
// every stamp of every day around its edge, at the seams of the encoding.
TEST(MessageDates, AgeRuleAgreesWithTheAgeOnEveryStamp) {
  for (const DosDateTime& today :
       {At(1995, 3, 15), At(2026, 1, 1), At(2026, 1, 30), At(2028, 2, 29), At(2028, 3, 1),
        At(2028, 3, 30), At(2030, 1, 2), At(2038, 1, 19), At(2038, 2, 18), At(2100, 3, 1)}) {
    for (int limit : {0, 1, 2, 29, 30, 31, 365, 3000}) {
      const AgeRule rule(today, limit);
      const int64_t todayDay = DateStamp(today) / 86400;
      for (int64_t day = todayDay - limit - 400; day <= todayDay + 3; ++day) {
        if (day < 0) continue;
        for (uint32_t second : {0u, 86399u}) {
          const uint32_t stamp = uint32_t(day) * 86400u + second;
          std::optional<int32_t> age = MessageAge(stamp, today);
          const bool want = age && *age >= 1 && *age > limit;
          ASSERT_EQ(rule.OldEnough(stamp, 0), want)
              << today.Year << "-" << today.Month << "-" << today.Day << " limit " << limit
              << " stamp day " << day;
        }
      }
    }
  }
}

TEST(MessageDates, AgeRuleLooksAtPermanentButNotAtDeleted) {
  const AgeRule rule(At(2026, 3, 15), 30);
  const uint32_t old = DateStamp(At(2020, 1, 1));
  EXPECT_TRUE(rule.OldEnough(old, 0));
  EXPECT_TRUE(rule.OldEnough(old, MessageStatus::Deleted));
  EXPECT_FALSE(rule.OldEnough(old, MessageStatus::Permanent));
  EXPECT_FALSE(rule.OldEnough(0, 0));
  EXPECT_FALSE(rule.OldEnough(kFirstDatedStamp - 1, 0));
  // A limit older than the first stamps leaves every message.
  EXPECT_FALSE(AgeRule(At(2026, 3, 15), 32767).OldEnough(kFirstDatedStamp, 0));
}

TEST(MessageDates, OriginDateText) {
  EXPECT_EQ(OriginDateText(At(1995, 3, 5, 20, 30, 0)), "05 Mar 95  20:30:00");
  EXPECT_EQ(OriginDateText(At(2026, 12, 31, 7, 8, 9)), "31 Dec 26  07:08:09");
  // The year 2000 must come out as two digits for the text to keep its 19 characters.
  EXPECT_EQ(OriginDateText(At(2000, 1, 1)).size(), 19u);
}
