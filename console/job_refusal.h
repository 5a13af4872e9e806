// A batch job that refused its request: the run goes on with the next job,
// and ends with exit level 2 instead of 0 so that cron and the event batch
// file notice a post, bulletin or parameter that never happened.
#pragma once

#include <string_view>

inline constexpr int kRefusedJobLevel = 2;

// Logs the reason under the category (its gate decides, as for every line),
// prints it on standard error (in a terminal once the screen is restored), and
// marks the run as having a refused job.
void RefuseJob(char category, std::string_view reason);
// The activity log was refused where it was opened: said on standard error
// once a run for each reason (not in the log, which is the file refused),
// and the run ends with exit level 2.
void RefuseLogFile(std::string_view reason);
// Whether any job of this run refused its request.
bool AnyJobRefused();
// For tests: forget earlier refusals.
void ResetJobRefusals();

// The whole run refused before any job started, as a missing required file
// is: the reason logged under the category and on standard error as
// RefuseJob puts it, then the run ends with exit level 1.
[[noreturn]] void RefuseRun(char category, std::string_view reason);
