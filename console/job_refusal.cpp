#include "console/job_refusal.h"

#include <cstdio>
#include <string>

#include "console/activity_log.h"
#include "console/platform/platform.h"

namespace {

bool refused = false;

// The reason as one safe line for a terminal: control bytes shown as \xNN.
std::string EscapedLine(std::string_view text) {
  std::string line;
  for (unsigned char ch : text) {
    if (ch < 0x20 || ch == 0x7F) {
      char code[5];
      std::snprintf(code, sizeof code, "\\x%02X", ch);
      line += code;
    } else {
      line += char(ch);
    }
  }
  return line;
}

}  // namespace

void RefuseJob(char category, std::string_view reason) {
  refused = true;
  LogEntry(category, reason);
  if (ThePlatform().Headless()) std::fprintf(stderr, "tarnbek: %s\n", EscapedLine(reason).c_str());
}

bool AnyJobRefused() {
  return refused;
}

void ResetJobRefusals() {
  refused = false;
}
