// The date and the time of day as DOS reports them: the host's local time,
// with hundredths and the day of the week.
#pragma once

struct DosDateTime {
  int Year = 1980, Month = 1, Day = 1;
  int DayOfWeek = 2;  // 0 = Sunday
  int Hour = 0, Minute = 0, Second = 0, Hundredth = 0;
};

// The day of the week (0 = Sunday) of a Gregorian date.
int DayOfWeek(int year, int month, int day);
