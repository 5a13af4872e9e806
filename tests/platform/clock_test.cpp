/*
 * Checks the weekday calculation, a settable clock that its own pauses move forward, and the
 * system clock.
 */
#include <gtest/gtest.h>

#include "console/platform/clock.h"

namespace {

TEST(Clock, DayOfWeek) {
  struct Case {
    int year, month, day, want;
  };
  // Sunday counts as 0. 2000-02-29 exists and is a Tuesday (2), while 1900 was no leap year.
  for (const Case& c : {Case{1980, 1, 1, 2}, Case{2000, 2, 29, 2}, Case{2000, 3, 1, 3},
                        Case{1900, 3, 1, 4}, Case{2024, 12, 31, 2}, Case{2025, 1, 5, 0}}) {
    EXPECT_EQ(DayOfWeek(c.year, c.month, c.day), c.want)
        << c.year << "-" << c.month << "-" << c.day;
  }
}

TEST(FixedClock, PausesAreRememberedAndMoveTheTime) {
  FixedClock clock({.Year = 1999,
                    .Month = 12,
                    .Day = 31,
                    .DayOfWeek = 5,
                    .Hour = 23,
                    .Minute = 59,
                    .Second = 59,
                    .Hundredth = 50});
  // One second after 23:59:59.50 carries into the day, month, year and weekday, and the hundredths
  // stay at 50.
  clock.Pause(1000);
  DosDateTime now = clock.Now();
  EXPECT_EQ(now.Year, 2000);
  EXPECT_EQ(now.Month, 1);
  EXPECT_EQ(now.Day, 1);
  EXPECT_EQ(now.DayOfWeek, 6);
  EXPECT_EQ(now.Hour, 0);
  EXPECT_EQ(now.Minute, 0);
  EXPECT_EQ(now.Second, 0);
  EXPECT_EQ(now.Hundredth, 50);
  clock.Pause(2000);
  EXPECT_EQ(clock.Now().Second, 2);
  EXPECT_EQ(clock.Pauses(), (std::vector<int>{1000, 2000}));
}

TEST(SystemClock, LocalTimeIsInRange) {
  DosDateTime now = MakeSystemClock()->Now();
  EXPECT_GE(now.Year, 2020);
  // Live time has no fixed answer, so the weekday is checked against its own date.
  EXPECT_EQ(now.DayOfWeek, DayOfWeek(now.Year, now.Month, now.Day));
  EXPECT_LT(now.Hundredth, 100);
}

}  // namespace
