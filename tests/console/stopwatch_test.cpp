/*
 * Checks elapsed time between two times of day, and their display as text.
 */
#include "console/stopwatch.h"

#include <gtest/gtest.h>

TEST(Stopwatch, ElapsedTime) {
  struct Case {
    TimeOfDay start, read;
    uint16_t hours, minutes, seconds, hundredths;
  };
  for (const Case& c : {
           // Borrows run through every field: 10 - 90 hundredths gives 20, 1 - 58 - 1 seconds
           // gives 2, and minutes and hours come to 0. Past midnight the hours borrow 24, so 22:30
           // to 1:45 is 3:15. No date is kept, so a full day would read as zero.
           Case{{10, 59, 58, 90}, {11, 0, 1, 10}, 0, 0, 2, 20},
           Case{{2, 0, 0, 0}, {2, 0, 0, 0}, 0, 0, 0, 0},
           Case{{1, 15, 30, 50}, {3, 20, 40, 75}, 2, 5, 10, 25},
           Case{{1, 50, 0, 0}, {2, 10, 0, 0}, 0, 20, 0, 0},
           // A job that runs past midnight.
           Case{{23, 59, 50, 0}, {0, 0, 10, 0}, 0, 0, 20, 0},
           Case{{22, 30, 0, 0}, {1, 45, 0, 0}, 3, 15, 0, 0},
       }) {
    Stopwatch watch;
    StartStopwatch(watch, c.start);
    ReadStopwatch(watch, c.read);
    EXPECT_EQ(watch.Elapsed.Hour, c.hours);
    EXPECT_EQ(watch.Elapsed.Minute, c.minutes);
    EXPECT_EQ(watch.Elapsed.Second, c.seconds);
    EXPECT_EQ(watch.Elapsed.Hundredth, c.hundredths)
        << c.start.Hour << ":" << c.start.Minute << " -> " << c.read.Hour << ":" << c.read.Minute;
  }
}

TEST(ClockTextTest, TwoDigitsEachPadOrCut) {
  EXPECT_EQ(ClockText({0, 0, 0, 0}), "00:00:00");
  // Hundredths are dropped, not rounded: 9.99 seconds shows as 09.
  EXPECT_EQ(ClockText({3, 15, 9, 99}), "03:15:09");
  EXPECT_EQ(ClockText({23, 59, 59, 0}), "23:59:59");
  // A field past two digits is cut as the jobs have always shown it.
  EXPECT_EQ(ClockText({123, 4, 5, 0}), "12:04:05");
}
