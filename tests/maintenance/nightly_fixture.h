// The fixture of the nightly job tests: a TempBbs with the log on (every
// gate), TWITS.DAT loaded as the shell loads it, and the context a job gets,
// on the in-memory screen with the fixed clock.
#pragma once

#include "support/bbs_job_test.h"
#include "support/temp_bbs_bases.h"

class NightlyJobTest : public BbsJobTest {
 protected:
  // The "Processing Areas" window as the dispatcher sets it up.
  void ProcessingAreasWindow() {
    SetBackground(1);
    SetWindow(3, 7, 79, 23);
  }
  // A log line as the jobs write it at the fixed moment (09:03:07), or
  // at a later second of that minute after the pauses moved the clock on.
  static std::string Logged(char category, std::string_view text, int second = 7) {
    return std::string(1, category) + " 09:03:" + (second < 10 ? "0" : "") +
           std::to_string(second) + " " + std::string(text);
  }
  uint32_t DaysAgo(int days) const { return StampDaysBefore(TestMoment(), days); }
};
