// The dates of message headers. The BBS stamps a message with its own count
// of seconds: whole days since 1970 in 365-day years, plus one leap day per
// four years (y div 4), plus the day of the month added whole. Every stamp in
// the bases carries that encoding, so new stamps and the ages computed from
// them must use it too.
#pragma once

#include <cstdint>
#include <string>

#include "console/platform/clock.h"

// Days in the months before month 1..12, never with a leap day.
int DaysBeforeMonth(int month);

// The DateStamp of a date and time, in 32-bit arithmetic.
int32_t DateStamp(const DosDateTime& when);

// A message's day number: (DateStamp div 86400) - 6, as a signed 16-bit number.
int16_t DayNumber(int32_t dateStamp);

// Today's day number, taken from the same encoding as the stamps, so that a
// message written today is 0 days old in any year.
int16_t TodayDayNumber(const DosDateTime& now);

// Whether a message is old enough to be marked deleted with a limit of
// `limit` days: it has a day number above 0 that is not today's, more than
// `limit` days lie between the two, and it is not Permanent. Deleted is not
// looked at.
bool OldEnoughToDelete(int16_t dayNumber, int16_t today, int limit, uint8_t status);

// A header's OriginDate for a message written at `when`: "05 Mar 95  20:30:00".
std::string OriginDateText(const DosDateTime& when);
