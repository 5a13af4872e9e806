#include "console/job_refusal.h"

#include <string>

#include "console/activity_log.h"
#include "console/platform/error_output.h"
#include "console/platform/platform.h"

namespace {

bool refused = false;

}  // namespace

void RefuseJob(char category, std::string_view reason) {
  refused = true;
  LogEntry(category, reason);
  // A terminal run says it once the screen is gone, where it stays readable.
  if (ThePlatform().Headless())
    WriteErrorLine("tarnbek: " + std::string(reason));
  else
    Diagnose(reason);
}

bool AnyJobRefused() {
  return refused;
}

void ResetJobRefusals() {
  refused = false;
}
