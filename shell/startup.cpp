#include "shell/startup.h"

#include <new>
#include <optional>

#include "bbsdata/bbs.h"
#include "console/activity_log.h"
#include "console/crt.h"
#include "console/dos_system.h"
#include "console/job_refusal.h"
#include "console/keys.h"
#include "console/pipe_output.h"
#include "console/platform/error_output.h"
#include "console/platform/stop_request.h"
#include "console/program_exit.h"
#include "console/record_file.h"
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
  LogEntry('-', std::string(bbs.ShareLoaded ? "Running With" : "Running Without") +
                    " SHARE.EXE Loaded Under DOS v" + std::to_string(dos.Major) + "." +
                    NumToText(dos.Minor, 2, '0', 'R'));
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
      LogEntry('-', StopLogText(stop.Signal));
      level = NormalExit(1);
    }
  } catch (const RunTimeError& error) {
    Diagnose("run-time error " + std::to_string(error.Number) + ": " + error.what());
    level = RunTimeErrorExit(error.Number, error.Address);
  } catch (const std::bad_alloc&) {
    Diagnose("out of memory");
    level = RunTimeErrorExit(DosError::kHeapOverflow, 0);
  }
  SetLogSettingsSource(nullptr);
  SetLogFileCheck(nullptr);
  return level;
}
