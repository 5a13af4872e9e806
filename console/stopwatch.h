// Times the long batch jobs: the start and read times of day and the elapsed
// hours, minutes, seconds and hundredths between them, on unsigned 16-bit
// arithmetic as the jobs have always shown it.
#pragma once

#include <cstdint>
#include <string>

#include "console/model/date_time.h"

struct TimeOfDay {
  uint16_t Hour = 0, Minute = 0, Second = 0, Hundredth = 0;
};

struct Stopwatch {
  TimeOfDay Start;
  TimeOfDay Read;
  TimeOfDay Elapsed;
};

TimeOfDay TimeOfDayOf(const DosDateTime& now);
void StartStopwatch(Stopwatch& watch, const TimeOfDay& now);
// Stores now as the read time and computes the elapsed fields. A read time
// earlier in the day than the start means the job ran past midnight: the
// read counts as 24 hours later.
void ReadStopwatch(Stopwatch& watch, const TimeOfDay& now);

// "HH:MM:SS", each part padded or cut to two digits: the time taken as the
// jobs show and log it.
std::string ClockText(const TimeOfDay& t);
