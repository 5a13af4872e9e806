// The dates of message headers. The BBS stamps a message with its own count
// of seconds: whole days since 1970 in 365-day years, plus one leap day per
// four years (y div 4), plus the day of the month added whole. So its leap
// day falls on 1 January of 1974, 1978 ... 2026, 2030 instead of on
// 29 February, and 29 February gets the number of 1 March. Every stamp in
// the bases carries that encoding, so new stamps use it too; but the age of
// a message is counted in real calendar days, from the date its stamp stands
// for to today's date.
//
// Stamps are unsigned 32-bit numbers, which carries the encoding to 2106;
// before 2038 that is the same four bytes a signed stamp had.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>

#include "bbsdata/message_header.h"
#include "console/model/date_time.h"

// Days in the months before month 1..12, never with a leap day.
int DaysBeforeMonth(int month);

// The DateStamp of a date and time.
uint32_t DateStamp(const DosDateTime& when);

struct CalendarDate {
  int Year = 1970, Month = 1, Day = 1;
  auto operator<=>(const CalendarDate&) const = default;
};

// The first stamp that stands for a date: the BBS never stamps a real
// message in the first week of 1970, so a stamp below this (0 included) has
// no valid date and its message is never old enough.
inline constexpr uint32_t kFirstDatedStamp = 7 * 86400;

// The date a stamp was written on; nothing when it has no valid date. The
// one day number that 29 February and 1 March share reads as 1 March.
std::optional<CalendarDate> StampDate(uint32_t stamp);
// Days from 1 January 1970 to the date, in the Gregorian calendar.
int32_t CalendarDayNumber(const CalendarDate& date);
CalendarDate DateOfDayNumber(int32_t dayNumber);
CalendarDate DateOf(const DosDateTime& when);

// The age rule of deletion by age and of the private mail clean-up, for one
// limit in days, worked out once so that a nightly run tests each header
// with one comparison. A message is old enough when its stamp has a valid
// date, more than `limit` days (and at least one) lie between that date and
// today, and it is not Permanent. Deleted is not looked at.
class AgeRule {
 public:
  AgeRule(const DosDateTime& today, int limit);
  bool OldEnough(uint32_t stamp, uint8_t status) const {
    return stamp >= kFirstDatedStamp && int64_t(stamp / 86400) <= lastOldDay_ &&
           (status & MessageStatus::Permanent) == 0;
  }

 private:
  // The largest stamp day (stamp div 86400) of a message old enough; the
  // encoding never runs backwards, so every earlier day is old enough too.
  int64_t lastOldDay_;
};

// A header's OriginDate for a message written at `when`: "05 Mar 95  20:30:00".
std::string OriginDateText(const DosDateTime& when);
