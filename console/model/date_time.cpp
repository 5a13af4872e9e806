#include "console/model/date_time.h"

int DayOfWeek(int year, int month, int day) {
  // Sakamoto's method: January and February count as months of the year before.
  static constexpr int kOffsets[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  if (month < 3) --year;
  return (year + year / 4 - year / 100 + year / 400 + kOffsets[(month - 1 + 12) % 12] + day) % 7;
}
