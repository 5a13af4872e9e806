/*
 * Words a refused write for the sysop and, where the file is required, ends the run.
 * UnwritableFileProblem supplies the common text; the log gets the advice as an entry of its own,
 * while the report and standard error get both joined in one line.
 */
#include "console/unwritable_file.h"

#include "console/activity_log.h"
#include "console/platform/error_output.h"
#include "console/platform/platform.h"
#include "console/program_exit.h"
#include "console/report.h"

std::string UnwritableFileProblem(std::string_view name, const WriteRefusal& refusal) {
  std::string text(name);
  text += refusal.Exists ? " exists but cannot be written" : " cannot be created";
  if (!refusal.Why.empty()) text += ": " + refusal.Why;
  return text + " (" + refusal.HostPath + ")";
}

std::string UnwritableFileText(std::string_view name, const WriteRefusal& refusal) {
  std::string text = UnwritableFileProblem(name, refusal);
  if (!refusal.WhatToDo.empty()) text += "; " + refusal.WhatToDo;
  return text;
}

void LogUnwritableFile(char category, std::string_view name, const WriteRefusal& refusal) {
  LogEntry(category, UnwritableFileProblem(name, refusal));
  if (!refusal.WhatToDo.empty()) LogEntry(category, "To put it right: " + refusal.WhatToDo);
}

void RefuseUnwritableFile(std::string_view name, std::string_view dosPath) {
  // Asked once, so that the log, the report and standard error all describe the same state of the
  // file.
  const WriteRefusal refusal = DescribeWriteRefusal(dosPath);
  const std::string text = UnwritableFileText(name, refusal);
  {
    // The report tells it in one line, as standard error does.
    const LogLinesTold told('-');
    LogUnwritableFile('-', name, refusal);
  }
  // told is out of scope by now, so it spans just the log entries above.
  ReportLine(text);
  // A terminal run says it once the screen is gone, where it stays readable.
  if (ThePlatform().Headless()) {
    WriteErrorLine("tarnbek: " + text);
  } else {
    Diagnose(text);
  }
  // Leaving by exception keeps the noreturn promise.
  throw ProgramExit{1};
}
