#include "bbsdata/message_dates.h"

#include <algorithm>
#include <array>

#include "bbsdata/message_header.h"
#include "console/text_helpers.h"

namespace {

constexpr std::array<int, 12> kDaysBeforeMonth = {0,   31,  59,  90,  120, 151,
                                                  181, 212, 243, 273, 304, 334};
constexpr uint32_t kSecondsPerDay = 86400;

// The stamp's count of days for 1 January of year 1970 + y (y >= 0).
int64_t FirstStampDayOf(int64_t y) {
  return 365 * y + y / 4 + 1;
}

// The stamp's count of days (stamp div 86400) of a date.
int64_t StampDayOf(const CalendarDate& date) {
  const int64_t y = date.Year - 1970;
  if (y < 0) return -1;  // before any stamp
  return 365 * y + y / 4 + DaysBeforeMonth(date.Month) + date.Day;
}

}  // namespace

int DaysBeforeMonth(int month) {
  return month >= 1 && month <= 12 ? kDaysBeforeMonth[size_t(month - 1)] : 0;
}

uint32_t DateStamp(const DosDateTime& when) {
  // Unsigned: a stamp after 2038 goes on counting, to 2106.
  uint32_t y = uint32_t(when.Year - 1970);
  uint32_t days = uint32_t(DaysBeforeMonth(when.Month)) + uint32_t(when.Day) + y / 4;
  return days * kSecondsPerDay + (y * 365u) * kSecondsPerDay + uint32_t(when.Hour) * 3600u +
         uint32_t(when.Minute) * 60u + uint32_t(when.Second);
}

std::optional<CalendarDate> StampDate(uint32_t stamp) {
  if (stamp < kFirstDatedStamp) return std::nullopt;
  const int64_t days = stamp / kSecondsPerDay;
  int64_t y = (days - 1) * 4 / 1461;
  while (FirstStampDayOf(y + 1) <= days) ++y;
  while (y > 0 && FirstStampDayOf(y) > days) --y;
  const int dayOfYear = int(days - FirstStampDayOf(y) + 1);
  // Day 366 is the leap day the encoding counts at the turn of the year: it
  // belongs to 1 January, as every later day of that year is one ahead.
  if (dayOfYear > 365) return CalendarDate{int(1971 + y), 1, 1};
  int month = 12;
  while (DaysBeforeMonth(month) >= dayOfYear) --month;
  return CalendarDate{int(1970 + y), month, dayOfYear - DaysBeforeMonth(month)};
}

// Howard Hinnant's days_from_civil and civil_from_days.
int32_t CalendarDayNumber(const CalendarDate& date) {
  const int64_t y = date.Year - (date.Month <= 2 ? 1 : 0);
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yearOfEra = y - era * 400;
  const int64_t m = date.Month;
  const int64_t dayOfYear = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + date.Day - 1;
  const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return int32_t(era * 146097 + dayOfEra - 719468);
}

CalendarDate DateOfDayNumber(int32_t dayNumber) {
  const int64_t z = int64_t(dayNumber) + 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t dayOfEra = z - era * 146097;
  const int64_t yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const int64_t mp = (5 * dayOfYear + 2) / 153;
  const int day = int(dayOfYear - (153 * mp + 2) / 5 + 1);
  const int month = int(mp < 10 ? mp + 3 : mp - 9);
  return CalendarDate{int(yearOfEra + era * 400 + (month <= 2 ? 1 : 0)), month, day};
}

CalendarDate DateOf(const DosDateTime& when) {
  return CalendarDate{when.Year, when.Month, when.Day};
}

AgeRule::AgeRule(const DosDateTime& today, int limit) {
  // The last date old enough: more than `limit` days, and at least one, ago.
  const int64_t days = std::max<int64_t>(int64_t(limit) + 1, 1);
  const int64_t last = int64_t(CalendarDayNumber(DateOf(today))) - days;
  if (last < CalendarDayNumber({1970, 1, 1})) {
    lastOldDay_ = -1;
    return;
  }
  const CalendarDate date = DateOfDayNumber(int32_t(last));
  lastOldDay_ = StampDayOf(date);
  // A stamp of 29 February reads as 1 March, which is not old enough yet.
  if (date.Month == 2 && date.Day == 29) --lastOldDay_;
}

std::string OriginDateText(const DosDateTime& when) {
  return TwoDigits(uint16_t(when.Day)) + " " + std::string(MonthName(when.Month)) + " " +
         TwoDigits(uint16_t(when.Year % 100)) + "  " + TwoDigits(uint16_t(when.Hour)) + ":" +
         TwoDigits(uint16_t(when.Minute)) + ":" + TwoDigits(uint16_t(when.Second));
}
