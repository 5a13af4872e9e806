/*
 * Turns control bytes into visible text and writes lines to standard error, either at once or from
 * a process-wide queue that is emptied when taken.
 */
#include "console/platform/error_output.h"

#include <cstdio>

namespace {

std::vector<std::string>& Pending() {
  static std::vector<std::string> pending;
  return pending;
}

}  // namespace

std::string EscapedErrorLine(std::string_view line) {
  std::string text;
  text.reserve(line.size());
  // Unsigned, so that CP437 or UTF-8 bytes from 0x80 up don't turn negative and pass the < 0x20
  // test.
  for (unsigned char ch : line) {
    if (ch < 0x20 || ch == 0x7F) {
      char code[5];
      std::snprintf(code, sizeof code, "\\x%02X", ch);
      text += code;
    } else {
      text += char(ch);
    }
  }
  return text;
}

void WriteErrorLine(std::string_view line) {
  // What standard output holds so far comes first where both go to one file
  // (cron's ">>tarnbek.out 2>&1").
  std::fflush(stdout);
  std::string text = EscapedErrorLine(line);
  // Added after escaping, which would turn it into \x0A.
  text += '\n';
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

void Diagnose(std::string_view message) {
  Pending().emplace_back(message);
}

std::vector<std::string> TakeDiagnostics() {
  std::vector<std::string> messages;
  // The swap leaves the queue empty, so a second call returns nothing.
  messages.swap(Pending());
  return messages;
}

void PrintDiagnostics(std::string_view program) {
  for (const std::string& message : TakeDiagnostics())
    WriteErrorLine(std::string(program) + ": " + message);
}
