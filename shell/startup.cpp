#include "shell/startup.h"

#include <new>
#include <optional>

#include "bbsdata/bbs.h"
#include "console/activity_log.h"
#include "console/crt.h"
#include "console/job_refusal.h"
#include "console/keys.h"
#include "console/pipe_output.h"
#include "console/platform/dos_system.h"
#include "console/platform/error_output.h"
#include "console/platform/keyboard.h"
#include "console/platform/run_time_error.h"
#include "console/platform/stop_request.h"
#include "console/platform/what_if.h"
#include "console/program_exit.h"
#include "console/record_file.h"
#include "console/report.h"
#include "console/text_helpers.h"
#include "console/version.h"
#include "console/what_if_run.h"
#include "shell/batch_run.h"
#include "shell/command_line.h"
#include "shell/exit_sequence.h"
#include "shell/help_screen.h"

namespace {

void LogStartupHeader(const Bbs& bbs) {
  DosDateTime now = Now();
  WriteLog('-',
           "---------- Tarnbek (v" + std::string(kTarnbekVersion) + ") " +
               std::string(DayName(now.DayOfWeek)) + " " + TwoDigits(uint16_t(now.Day)) + " " +
               std::string(MonthName(now.Month)) + " " + NumToText(now.Year, 4, '0', 'L') + ".",
           false, false);
  const DosVersion dos = TheDosVersion();
  const LogLinesTold told('-');  // the run's own heading, not a job's action
  LogEntry('-', std::string(bbs.ShareLoaded ? "Running With" : "Running Without") +
                    " SHARE.EXE Loaded Under DOS v" + std::to_string(dos.Major) + "." +
                    NumToText(dos.Minor, 2, '0', 'R'));
}

// A run-time error's file and reason, in the log before its exit line (and
// so in the report), as on standard error; the log may be what failed.
void LogWhyItFailed(const std::string& why) {
  BeginExitSequence();  // a signal now cannot cut the exit lines short
  try {
    LogEntry('-', why);
  } catch (const RunTimeError&) {
    // The report has the line already; standard error says why.
  }
}

// The report's first line: the program, the time of the run and its switches.
std::string RunLine(const std::vector<std::string>& parameters) {
  DosDateTime now = Now();
  std::string line = "Tarnbek v" + std::string(kTarnbekVersion) + " - " +
                     std::string(DayName(now.DayOfWeek)) + " " + std::string(MonthName(now.Month)) +
                     " " + TwoDigits(uint16_t(now.Day)) + ", " + NumToText(now.Year, 4, '0', 'L') +
                     " " + TwoDigits(uint16_t(now.Hour)) + ":" + TwoDigits(uint16_t(now.Minute)) +
                     ":" + TwoDigits(uint16_t(now.Second)) + " -";
  for (const std::string& parameter : parameters) line += " " + CutText(parameter, 80);
  return CutText(line);
}

// A run with switches tells the sysop what it did in a report (a refused
// switch included); the menu and the help screen are read on the screen.
void StartBatchReport(const std::vector<std::string>& parameters) {
  const CommandLineAction action = ParseCommandLine(parameters).Action;
  if (action != CommandLineAction::Jobs && action != CommandLineAction::InvalidParameter) return;
  StartReport(RunLine(parameters));
  if (WhatIfRun()) {
    ReportLine("What-If Run: No File Is Changed. Each line marked \"" +
               std::string(kNotDone.substr(0, kNotDone.size() - 1)) +
               "\" is what a real run would do.");
  }
}

// The Bbs, with the settings, outlives Run(), so that the exit lines are
// logged with them however the run ends.
int Run(const std::vector<std::string>& parameters, std::optional<Bbs>& bbs) {
  WritePiped("|16|07");
  // The help screen needs no file of the BBS: it answers in any directory,
  // a new sysop's first command, before anything is read or logged.
  if (ParseCommandLine(parameters).Action == CommandLineAction::Help) {
    RunHelpScreen();
    return NormalExit(0);
  }
  bbs.emplace(Bbs::Open(ShareInstalled()));
  SetLogSettingsSource([&bbs] { return bbs->Settings().Record().Log(); });
  SetLogFileCheck([&bbs](std::string_view name, const FileFacts& facts) {
    return bbs->CheckOpenedLog(name, facts);
  });
  LogStartupHeader(*bbs);
  bbs->ReadScheme();  // always open from here: a missing SCHEME.DAT ends the run

  Dispatch(*bbs, parameters);

  bbs->Close();
  ResetWindow();
  Delay(100);
  return NormalExit(0);
}

}  // namespace

int RunTarnbek(const std::vector<std::string>& parameters) {
  ResetConsole();
  // What the run refused and why it ended are this run's own.
  ResetJobRefusals();
  TakeDiagnostics();
  SetLogSettingsSource(nullptr);
  int level = 1;
  // Before anything is read: start-up already writes the log and may create
  // TWITS.DAT.
  if (AsksForWhatIf(parameters)) StartWhatIf();
  StartBatchReport(parameters);
  std::optional<Bbs> bbs;
  try {
    try {
      level = Run(parameters, bbs);
    } catch (const ProgramExit& exit) {
      level = NormalExit(exit.Level);
    } catch (const InputEnded& ended) {
      Diagnose(ended.what());
      level = NormalExit(1);
    } catch (const StopRequested& stop) {
      // A signal or a closed standard output asked the run to end; it
      // stopped where no record was half written, and ends as after any
      // other failure, with its exit lines.
      BeginExitSequence();
      Diagnose(StopErrorText(stop.Signal));
      ReportLine(StopLogText(stop.Signal));
      {
        const LogLinesTold told('-');  // this run's own end, not a job's action
        LogEntry('-', StopLogText(stop.Signal));
      }
      level = NormalExit(1);
    }
  } catch (const RunTimeError& error) {
    const std::string why = "Run-Time Error " + std::to_string(error.Number) +
                            RunTimeErrorName(error.Number) + ": " + error.what();
    Diagnose("run-time error " + std::to_string(error.Number) + RunTimeErrorName(error.Number) +
             ": " + error.what());
    LogWhyItFailed(why);
    level = RunTimeErrorExit(error.Number, error.Address);
  } catch (const std::bad_alloc&) {
    Diagnose("out of memory");
    level = RunTimeErrorExit(DosError::kHeapOverflow, 0);
  }
  SetLogSettingsSource(nullptr);
  SetLogFileCheck(nullptr);
  StopReport();
  return level;
}
