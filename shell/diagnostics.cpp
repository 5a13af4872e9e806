/*
 * Collects messages in one function-local list; taking them swaps the list out, so each message is
 * handed over once.
 */
#include "shell/diagnostics.h"

namespace {
std::vector<std::string>& Pending() {
  static std::vector<std::string> pending;
  return pending;
}
}  // namespace

void Diagnose(const std::string& message) {
  Pending().push_back(message);
}

std::vector<std::string> TakeDiagnostics() {
  std::vector<std::string> messages;
  messages.swap(Pending());
  return messages;
}
