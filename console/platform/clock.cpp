// The clock tests step by hand, and the calendar arithmetic it needs.
#include "console/platform/clock.h"

namespace {

bool IsLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[(month - 1 + 12) % 12];
}

}  // namespace

void FixedClock::Pause(int milliseconds) {
  pauses_.push_back(milliseconds);
  if (milliseconds <= 0) return;
  // Carry the hundredths up through the date, as the real clock would move.
  long long hundredths = now_.Hundredth + milliseconds / 10;
  now_.Hundredth = int(hundredths % 100);
  long long seconds = now_.Second + hundredths / 100;
  now_.Second = int(seconds % 60);
  long long minutes = now_.Minute + seconds / 60;
  now_.Minute = int(minutes % 60);
  long long hours = now_.Hour + minutes / 60;
  now_.Hour = int(hours % 24);
  long long days = hours / 24;
  if (days == 0) return;
  for (; days > 0; --days) {
    if (++now_.Day > DaysInMonth(now_.Year, now_.Month)) {
      now_.Day = 1;
      if (++now_.Month > 12) {
        now_.Month = 1;
        ++now_.Year;
      }
    }
  }
  now_.DayOfWeek = DayOfWeek(now_.Year, now_.Month, now_.Day);
}
