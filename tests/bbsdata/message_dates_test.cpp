/*
 * Checks the date arithmetic behind the ageing of messages. A DOS date becomes a stamp in seconds,
 * the stamp becomes a 16-bit day number, and the day numbers of message and today decide, with
 * limit and status, whether the message is old enough to delete. The date text of a message is
 * checked apart from that.
 */
#include "bbsdata/message_dates.h"

#include <gtest/gtest.h>

#include "bbsdata/message_header.h"

namespace {
DosDateTime At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
  DosDateTime t;
  t.Year = year, t.Month = month, t.Day = day;
  t.Hour = hour, t.Minute = minute, t.Second = second;
  return t;
}
}  // namespace

TEST(MessageDates, DaysBeforeMonthHasNoLeapDay) {
  EXPECT_EQ(DaysBeforeMonth(1), 0);
  EXPECT_EQ(DaysBeforeMonth(3), 59);
  EXPECT_EQ(DaysBeforeMonth(12), 334);
}

TEST(MessageDates, DateStampAndDayNumber) {
  struct Case {
    DosDateTime when;
    int32_t stamp;
    int16_t day;
  };
  // For 1 January 1995, 25 * 365 days + 0 before the month + day 1 + 6 leap days = 9132, times
  // 86400 = 789004800. DayNumber divides again and subtracts 6, giving 9126.
  for (const Case& c : {
           Case{At(1995, 1, 1), 789004800, 9126},
           Case{At(1995, 3, 15, 20, 30, 0), 795385800, 9199},
           // 1998: eight leap days counted, the day of month added whole.
           Case{At(1998, 1, 1), (28 * 365 + 0 + 1 + 7) * 86400, 28 * 365 + 2},
           Case{At(2026, 3, 1, 23, 59, 59), (56 * 365 + 59 + 1 + 14) * 86400 + 86399,
                56 * 365 + 59 + 1 + 14 - 6},
       }) {
    EXPECT_EQ(DateStamp(c.when), c.stamp) << c.when.Year;
    EXPECT_EQ(DayNumber(c.stamp), c.day) << c.when.Year;
  }
  // A stamp of the first week has a day number of 0 or less.
  EXPECT_EQ(DayNumber(7 * 86400 - 1), 0);
  EXPECT_EQ(DayNumber(0), -6);
}

TEST(MessageDates, TodayAgreesWithTheStampsInEveryYear) {
  for (const DosDateTime& day : {At(1995, 1, 1, 13), At(1998, 1, 1, 23, 59, 59), At(2024, 2, 29, 8),
                                 At(2026, 3, 15, 20, 30)}) {
    EXPECT_EQ(TodayDayNumber(day), DayNumber(DateStamp(day))) << day.Year;
  }
  EXPECT_EQ(TodayDayNumber(At(1995, 1, 1)), 9126);
}

TEST(MessageDates, AgeRule) {
  const DosDateTime now = At(2026, 3, 15, 20, 30);
  const int16_t today = TodayDayNumber(now);
  auto dayOf = [](const DosDateTime& t) { return DayNumber(DateStamp(t)); };
  struct Case {
    const char* what;
    int16_t day;
    int limit;
    uint8_t status;
    bool old;
  };
  // Age is counted in day numbers, not hours: a message from 23:59:59 yesterday is 1 day old and
  // exceeds limit 0. An age equal to the limit is still kept. Permanent, or a day number of 0 or
  // less, exempts a message; Deleted does not.
  for (const Case& c : {
           Case{"written today, limit 0", dayOf(At(2026, 3, 15, 0, 0, 1)), 0, 0, false},
           Case{"written today, negative limit", dayOf(At(2026, 3, 15, 23)), -5, 0, false},
           Case{"30 days old, limit 30", dayOf(At(2026, 2, 13, 12)), 30, 0, false},
           Case{"31 days old, limit 30", dayOf(At(2026, 2, 12, 12)), 30, 0, true},
           Case{"1 day old, limit 0", dayOf(At(2026, 3, 14, 23, 59, 59)), 0, 0, true},
           Case{"old but Permanent", dayOf(At(2020, 1, 1)), 30, MessageStatus::Permanent, false},
           Case{"old and already Deleted", dayOf(At(2020, 1, 1)), 30, MessageStatus::Deleted, true},
           Case{"day number 0", 0, 0, 0, false},
           Case{"day number negative", -100, 0, 0, false},
           Case{"dated after today", int16_t(today + 3), 0, 0, false},
       }) {
    EXPECT_EQ(OldEnoughToDelete(c.day, today, c.limit, c.status), c.old) << c.what;
  }
}

TEST(MessageDates, OriginDateText) {
  EXPECT_EQ(OriginDateText(At(1995, 3, 5, 20, 30, 0)), "05 Mar 95  20:30:00");
  EXPECT_EQ(OriginDateText(At(2026, 12, 31, 7, 8, 9)), "31 Dec 26  07:08:09");
  // The year 2000 must come out as two digits for the text to keep its 19 characters.
  EXPECT_EQ(OriginDateText(At(2000, 1, 1)).size(), 19u);
}
