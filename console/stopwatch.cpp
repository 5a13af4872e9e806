/*
 * Takes the time of day at the start and at a later read and turns the pair into elapsed hours,
 * minutes, seconds and hundredths. The Stopwatch carries the state between calls, so
 * StartStopwatch has to fill Start before ReadStopwatch subtracts from it. ReadStopwatch leaves
 * Start alone and can be called again for a later reading.
 */
#include "console/stopwatch.h"

#include "console/text_helpers.h"

TimeOfDay TimeOfDayOf(const DosDateTime& now) {
  return {uint16_t(now.Hour), uint16_t(now.Minute), uint16_t(now.Second), uint16_t(now.Hundredth)};
}

void StartStopwatch(Stopwatch& watch, const TimeOfDay& now) {
  watch.Start = now;
}

namespace {

// The last hundredth of a day, 23:59:59.99, gives 8639999, well inside 32 bits.
uint32_t Hundredths(const TimeOfDay& t) {
  return ((uint32_t(t.Hour) * 60 + t.Minute) * 60 + t.Second) * 100 + t.Hundredth;
}

}  // namespace

void ReadStopwatch(Stopwatch& watch, const TimeOfDay& read) {
  watch.Read = read;
  const TimeOfDay& start = watch.Start;
  TimeOfDay now = read;
  // Only the working copy is shifted; watch.Read keeps the clock time as read. Start 23:50 and
  // read 00:10 make the hour 24.
  if (Hundredths(now) < Hundredths(start)) now.Hour = uint16_t(now.Hour + 24);

  TimeOfDay elapsed;
  elapsed.Hour = uint16_t(now.Hour - start.Hour);
  elapsed.Minute = uint16_t(now.Minute - start.Minute);
  // Borrows an hour: with 24:10 against 23:50 the minute becomes 70, so the hour difference drops
  // from 1 to 0 and the minutes are 20.
  if (now.Minute < start.Minute) {
    do now.Minute = uint16_t(now.Minute + 60);
    while (now.Minute <= start.Minute);
    elapsed.Hour = uint16_t(elapsed.Hour - 1);
    elapsed.Minute = uint16_t(now.Minute - start.Minute);
    if (now.Hour == start.Hour) elapsed.Hour = 0;
  }
  elapsed.Second = uint16_t(now.Second - start.Second);
  if (now.Second < start.Second) {
    do now.Second = uint16_t(now.Second + 60);
    while (now.Second <= start.Second);
    elapsed.Minute = uint16_t(elapsed.Minute - 1);
    elapsed.Second = uint16_t(now.Second - start.Second);
    if (now.Minute == start.Minute) elapsed.Minute = 0;
  }
  elapsed.Hundredth = uint16_t(now.Hundredth - start.Hundredth);
  if (now.Hundredth < start.Hundredth) {
    do now.Hundredth = uint16_t(now.Hundredth + 100);
    while (now.Hundredth <= start.Hundredth);
    elapsed.Second = uint16_t(elapsed.Second - 1);
    elapsed.Hundredth = uint16_t(now.Hundredth - start.Hundredth);
    if (now.Second == start.Second) elapsed.Second = 0;
  }
  watch.Elapsed = elapsed;
}

std::string ClockText(const TimeOfDay& t) {
  return NumToText(t.Hour, 2, '0', 'L') + ":" + NumToText(t.Minute, 2, '0', 'L') + ":" +
         NumToText(t.Second, 2, '0', 'L');
}
