#include "console/job_refusal.h"

#include <string>

#include "console/activity_log.h"
#include "console/platform/error_output.h"
#include "console/platform/platform.h"
#include "console/program_exit.h"

namespace {

bool refused = false;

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

void RefuseRun(char category, std::string_view reason) {
  Report(category, reason);
  throw ProgramExit{1};
}

bool AnyJobRefused() {
  return refused;
}

void ResetJobRefusals() {
  refused = false;
}
