#include "shell/exit_sequence.h"

#include <string>

#include "console/activity_log.h"
#include "console/crt.h"
#include "console/job_refusal.h"
#include "console/pipe_output.h"
#include "console/platform/error_output.h"
#include "console/platform/run_time_error.h"
#include "console/platform/stop_request.h"
#include "console/report.h"
#include "console/text_helpers.h"

namespace {

void ClearForExit() {
  BeginExitSequence();  // from here on a signal cannot stop the exit lines
  SetBackground(0);
  ClearScreen();
  CursorNormal();
}

// The exit lines are the lasting record of the run; when even they cannot be
// written, say so where the sysop or cron will see it.
bool LogExitLines(const std::string& text) {
  // The log's exit lines are not a job's actions: the report has its own.
  const LogLinesTold told('-');
  try {
    LogEntry('-', text, true, true);
    LogEntry('-', " ", false, false);
    return true;
  } catch (const RunTimeError& error) {
    WriteErrorLine("tarnbek: cannot write the activity log (run-time error " +
                   std::to_string(error.Number) + "): " + error.what());
    return false;
  }
}

}  // namespace

bool ReportedRunTimeError(int number) {
  return (number >= 1 && number <= 6) || number == 12 || (number >= 15 && number <= 17) ||
         (number >= 100 && number <= 106) || (number >= 150 && number <= 152) || number == 154 ||
         (number >= 156 && number <= 162) || (number >= 200 && number <= 214);
}

std::string RunTimeErrorName(int number) {
  struct Name {
    int Number;
    const char* Words;
  };
  static constexpr Name kNames[] = {
      {2, "file not found"},      {3, "path not found"},    {4, "too many open files"},
      {5, "access denied"},       {6, "invalid handle"},    {15, "invalid drive"},
      {17, "not the same drive"}, {100, "disk read error"}, {101, "disk write error"},
      {103, "file not open"},     {203, "out of memory"},   {204, "invalid pointer operation"},
  };
  for (const Name& name : kNames) {
    if (name.Number == number) return " (" + std::string(name.Words) + ")";
  }
  return {};
}

int NormalExit(uint8_t errorLevel) {
  if (errorLevel == 0 && AnyJobRefused()) errorLevel = kRefusedJobLevel;
  ClearForExit();
  WritePiped("|14Exiting With Errorlevel ");
  WritePipedLine(std::to_string(errorLevel));
  // A log that cannot take its exit lines makes the level 1: the report
  // ends with the level the process ends with.
  const int level =
      LogExitLines("Exiting With Errorlevel " + std::to_string(errorLevel)) ? errorLevel : 1;
  ReportLine("Exiting With Errorlevel " + std::to_string(level));
  return level;
}

int RunTimeErrorExit(int number, uint32_t address) {
  ClearForExit();
  if (!ReportedRunTimeError(number)) {
    WritePiped("|14Exiting With ErrorLevel ");
    WritePipedLine("1");
    ReportLine("Exiting With ErrorLevel 1");
    return 1;
  }
  std::string code = NumToText(number, 3, '0', 'L');
  WritePiped("|14Exiting With Run-Time Error ");
  WritePipedLine(code + " at " + RunTimeError::ShownAddress(address));
  ReportLine("Exiting With Run-Time Error " + code + " at " + RunTimeError::ShownAddress(address));
  LogExitLines("Exiting With Run-Time Error " + code);
  return 1;
}
