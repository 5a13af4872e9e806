/*
 * Turns a date into the BBS's seconds stamp, the stamp into a day number, and two day numbers into
 * a decision on deleting by age. TodayDayNumber goes through DateStamp and DayNumber, so both
 * sides of that comparison are counted alike.
 */
#include "bbsdata/message_dates.h"

#include <array>

#include "bbsdata/message_header.h"
#include "console/text_helpers.h"

namespace {
constexpr std::array<int, 12> kDaysBeforeMonth = {0,   31,  59,  90,  120, 151,
                                                  181, 212, 243, 273, 304, 334};
constexpr int32_t kSecondsPerDay = 86400;
}  // namespace

int DaysBeforeMonth(int month) {
  return month >= 1 && month <= 12 ? kDaysBeforeMonth[size_t(month - 1)] : 0;
}

int32_t DateStamp(const DosDateTime& when) {
  // Unsigned, so that a stamp past 2038 wraps as the 32-bit original did
  // instead of overflowing.
  uint32_t y = uint32_t(when.Year - 1970);
  // 5 March 1995 has y = 25, so this is 59 + 5 + 6 = 70; the next line adds 25 * 365, giving 9195
  // whole days.
  uint32_t days = uint32_t(DaysBeforeMonth(when.Month)) + uint32_t(when.Day) + y / 4;
  uint32_t stamp = days * 86400u + (y * 365u) * 86400u + uint32_t(when.Hour) * 3600u +
                   uint32_t(when.Minute) * 60u + uint32_t(when.Second);
  return int32_t(stamp);
}

int16_t DayNumber(int32_t dateStamp) {
  // The division is signed: a zero stamp gives -6, which OldEnoughToDelete rejects as not above 0.
  return int16_t(dateStamp / kSecondsPerDay - 6);
}

int16_t TodayDayNumber(const DosDateTime& now) {
  DosDateTime midnight = now;
  midnight.Hour = midnight.Minute = midnight.Second = 0;
  return DayNumber(DateStamp(midnight));
}

bool OldEnoughToDelete(int16_t dayNumber, int16_t today, int limit, uint8_t status) {
  // With limit 30 and today 100, day 70 is kept and day 69 qualifies.
  return dayNumber > 0 && dayNumber != today && int(today) - int(dayNumber) > limit &&
         (status & MessageStatus::Permanent) == 0;
}

std::string OriginDateText(const DosDateTime& when) {
  return TwoDigits(uint16_t(when.Day)) + " " + std::string(MonthName(when.Month)) + " " +
         TwoDigits(uint16_t(when.Year % 100)) + "  " + TwoDigits(uint16_t(when.Hour)) + ":" +
         TwoDigits(uint16_t(when.Minute)) + ":" + TwoDigits(uint16_t(when.Second));
}
