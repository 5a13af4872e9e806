/*
 * Reports refusals to the activity log and to the user, and keeps for the whole process whether a
 * job was refused.
 */
#include "console/job_refusal.h"

#include <algorithm>
#include <string>
#include <vector>

#include "console/activity_log.h"
#include "console/platform/error_output.h"
#include "console/platform/platform.h"
#include "console/program_exit.h"

namespace {

bool refused = false;
std::vector<std::string> toldAboutLog;

void Report(char category, std::string_view reason) {
  LogEntry(category, reason);
  // A terminal run says it once the screen is gone, where it stays readable.
  if (ThePlatform().Headless())
    WriteErrorLine("tarnbek: " + std::string(reason));
  else
    Diagnose(reason);
}

}  // namespace

void RefuseJob(char category, std::string_view reason) {
  refused = true;
  Report(category, reason);
}

// Leaves refused alone, because the exit level 1 travels in the exception.
void RefuseRun(char category, std::string_view reason) {
  Report(category, reason);
  throw ProgramExit{1};
}

void RefuseLogFile(std::string_view reason) {
  refused = true;
  const std::string line = "activity log not written: " + std::string(reason);
  // The whole line is compared, so a new reason is still told while a repeated one stays silent.
  // The refused mark is set before this return and does not depend on it.
  if (std::find(toldAboutLog.begin(), toldAboutLog.end(), line) != toldAboutLog.end()) return;
  toldAboutLog.push_back(line);
  if (ThePlatform().Headless())
    WriteErrorLine("tarnbek: " + line);
  else
    Diagnose(line);
}

bool AnyJobRefused() {
  return refused;
}

void ResetJobRefusals() {
  refused = false;
  toldAboutLog.clear();
}
