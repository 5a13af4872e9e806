#include "shell/startup.h"

#include <cstdio>
#include <new>
#include <optional>

#include "bbsdata/bbs_context.h"
#include "console/activity_log.h"
#include "console/crt.h"
#include "console/job_refusal.h"
#include "console/pipe_output.h"
#include "console/platform/dos_system.h"
#include "console/platform/error_output.h"
#include "console/platform/keyboard.h"
#include "console/platform/stop_request.h"
#include "console/platform/what_if.h"
#include "console/program_exit.h"
#include "console/record_file.h"
#include "console/text_helpers.h"
#include "console/version.h"
#include "shell/batch_run.h"
#include "shell/command_line.h"
#include "shell/exit_sequence.h"

namespace {

// The BBS's configuration files are only read, so they are opened read-only:
// a RENEGADE.DAT the sysop protected against writing is still found.
template <size_t N>
void ReadConfigRecord(std::string_view dosPath, std::string_view name, std::array<uint8_t, N>& raw,
                      std::optional<DosFile>* keepOpen = nullptr) {
  auto file = DosFile::Open(dosPath, OpenMode::ReadOnly);
  if (!file) FatalMissingFile(name, dosPath);
  if (file->ReadAt(0, raw) != N) {
    throw RunTimeError(DosError::kDiskReadError, std::string(dosPath) + ": shorter than a record");
  }
  if (keepOpen) {
    *keepOpen = std::move(file);
  } else {
    file->Close();
  }
}

void LogStartupHeader(const BbsContext& context) {
  DosDateTime now = Now();
  WriteLog('-',
           "---------- Tarnbek (v" + std::string(kTarnbekVersion) + ") " +
               std::string(DayName(now.DayOfWeek)) + " " + TwoDigits(uint16_t(now.Day)) + " " +
               std::string(MonthName(now.Month)) + " " + NumToText(now.Year, 4, '0', 'L') + ".",
           false, false);
  const DosVersion dos = TheDosVersion();
  LogEntry('-', std::string(context.ShareLoaded ? "Running With" : "Running Without") +
                    " SHARE.EXE Loaded Under DOS v" + std::to_string(dos.Major) + "." +
                    NumToText(dos.Minor, 2, '0', 'R'));
}

// The settings outlive Run(), so that the exit lines are logged with them
// however the run ends.
int Run(const std::vector<std::string>& parameters, std::optional<SettingsFile>& settings) {
  WritePiped("|16|07");
  BbsContext context;
  context.ShareLoaded = ShareInstalled();

  ReadConfigRecord("RENEGADE.DAT", "RENEGADE.DAT", context.Config.Raw);
  context.MsgPath = context.Config.MsgPath();
  context.DataPath = context.Config.DataPath();
  context.NetmailPath = context.Config.NetmailPath();

  std::array<uint8_t, 4166> strings{};
  ReadConfigRecord(context.DataPath + "STRING.DAT", "STRING.DAT", strings);

  settings = SettingsFile::Load("TWITS.DAT");
  context.Settings = &*settings;
  SetLogSettingsSource([&settings] { return settings->Record().Log(); });
  LogStartupHeader(context);

  std::optional<DosFile> scheme;
  ReadConfigRecord(context.DataPath + "SCHEME.DAT", "SCHEME.DAT", context.Scheme.Raw, &scheme);

  Dispatch(context, parameters);

  if (scheme) scheme->Close();  // always open: a missing SCHEME.DAT ends the run
  settings->Close();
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
  std::optional<SettingsFile> settings;
  try {
    try {
      level = Run(parameters, settings);
    } catch (const ProgramExit& exit) {
      level = NormalExit(exit.Level);
    } catch (const InputEnded& ended) {
      Diagnose(ended.what());
      level = NormalExit(1);
    } catch (const StopRequested& stop) {
      // A signal asked the run to end; it stopped where no record was half
      // written, and ends as after any other failure, with its exit lines.
      BeginExitSequence();
      Diagnose("stopped by " + SignalName(stop.Signal));
      LogEntry('-', "Stopped By " + SignalName(stop.Signal));
      level = NormalExit(1);
    }
  } catch (const RunTimeError& error) {
    Diagnose("run-time error " + std::to_string(error.Number) + ": " + error.what());
    level = RunTimeErrorExit(error.Number, error.Address);
  } catch (const std::bad_alloc&) {
    Diagnose("out of memory");
    level = RunTimeErrorExit(203, 0);
  }
  SetLogSettingsSource(nullptr);
  return level;
}
