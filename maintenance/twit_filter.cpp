#include "maintenance/twit_filter.h"

#include <algorithm>
#include <array>
#include <set>
#include <vector>

#include "bbsdata/area_record.h"
#include "bbsdata/area_table.h"
#include "bbsdata/scan_mark.h"
#include "console/activity_log.h"
#include "console/crt.h"
#include "console/file_message.h"
#include "console/job_refusal.h"
#include "console/pipe_output.h"
#include "console/program_exit.h"
#include "console/report.h"
#include "console/text_helpers.h"
#include "maintenance/job_screen.h"
#include "maintenance/twit_screen.h"

namespace {

constexpr std::string_view kNetmailName = "Private Netmail";

struct TwitRun {
  explicit TwitRun(Bbs& bbs)
      : Context(bbs), Settings(bbs.Settings()), Twits(TwitNamesOf(bbs.Settings().Record())) {}
  Bbs& Context;
  SettingsFile& Settings;
  const TwitNames Twits;  // the list does not change while the job runs
  Stopwatch Watch;
  uint64_t AreasDone = 0;
  uint64_t RemovedTotal = 0;
  std::string AreaName;  // the name the "Processing Area" log line gives
  bool HeaderLogged = false;
  // What the directory being scanned held and what became of it, for the
  // night's report.
  uint32_t Listed = 0, Examined = 0, Removed = 0;
  bool MarkMade = false;  // the directory had no scan mark: a new one holds 1
  // The directories given a new mark in this run: a what-if run's listing
  // does not show the marks it made in memory.
  std::set<std::string> MarksMade;
  std::optional<int32_t> MarkWritten;
};

// The directory's line of the report, and the scan mark it was left with.
// `configured` is the directory as the BBS's files name it, "" when none is.
void ReportDirectory(const TwitRun& run, const std::string& configured,
                     const std::optional<MsgDirectory>& directory,
                     std::optional<int16_t> markBefore) {
  std::string line = run.AreaName + ": ";
  if (configured.empty()) {
    ReportLine(line + "no *.MSG directory set");
    return;
  }
  if (!directory) {
    ReportLine(line + "no *.MSG directory: " +
               FileTroubleText(StripTrailingBackslash(configured), 0, FileUse::List));
    return;
  }
  line += Counted(run.Listed, "message") + ", " + std::to_string(run.Examined) + " examined, " +
          std::to_string(run.Removed) + " removed";
  if (markBefore) {
    line += ", scan mark " + (run.MarkWritten ? std::to_string(*run.MarkWritten) + " (was " +
                                                    std::to_string(*markBefore) + ")"
                                              : std::to_string(*markBefore));
  }
  ReportLine(line);
  const std::string markPath = ScanMarkPath(directory->Name());
  if (run.MarkWritten) {
    const std::string digits = std::to_string(*run.MarkWritten);
    ReportAction("Wrote " + markPath + ", " + Counted(digits.size(), "byte") + ": scan mark " +
                 digits);
  } else if (run.MarkMade && markBefore) {
    ReportAction("Wrote " + markPath + ", 1 byte: a new scan mark " + std::to_string(*markBefore));
  }
}

// The counter, log line and screen of one removed message. The counter is
// saved at once, so a run that is cut short leaves its counts in TWITS.DAT.
void RecordRemoval(TwitRun& run, const std::string& fileName, int slot) {
  SettingsRecord& settings = run.Settings.Record();
  // The counter is 16-bit in TWITS.DAT: it stops at its largest value
  // rather than wrap to a negative count.
  const int16_t before = settings.TwitCount(slot);
  const int16_t count = before < INT16_MAX ? int16_t(before + 1) : int16_t{INT16_MAX};
  settings.SetTwitCount(slot, count);
  run.Settings.SaveTwitCount(slot);
  if (!run.HeaderLogged) {
    LogEntry('~', "Processing Area " + run.AreaName);
    run.HeaderLogged = true;
  }
  const std::string& twit = run.Twits[size_t(slot)];
  LogEntry('~', "   Removed " + fileName + " By/To " + twit + "(" + std::to_string(count) + ")");
  ++run.RemovedTotal;
  ++run.Removed;
  ShowRemoval(BbsText(twit), count, run.RemovedTotal);  // a name from TWITS.DAT
}

// Reads one message's names and deletes it when one is a twit's. The
// counters change only on a removal, so a kept message leaves TWITS.DAT as
// it was. A message another run erased since it was read is passed over, as
// one erased before it was opened.
// A message that is now a link or not an ordinary file, or that another
// program holds, is passed over and named; the run ends with exit level 2.
void PassOver(const MsgDirectory& directory, const std::string& fileName, FileFault fault) {
  RefuseJob('~', "   Passed Over " + directory.Name() + fileName + ": " +
                     std::string(FaultText(fault)) +
                     (fault == FileFault::Held ? "; left for a later night" : ""));
}

// Returns false when the message had to be left where it is (another
// program holds it): the scan mark then stays below it, so that a later
// night examines it again.
bool CheckMessage(TwitRun& run, MsgDirectory& directory, const std::string& fileName) {
  FileFault fault = FileFault::None;
  const std::optional<MsgFileNames> names = ReadMsgFile(directory, fileName, &fault);
  if (fault != FileFault::None) {
    PassOver(directory, fileName, fault);
    return fault != FileFault::Held;
  }
  auto slot = names ? MatchingTwitSlot(run.Twits, *names) : std::nullopt;
  if (!slot) return true;
  // The removal, its counter and its log line belong together: a stop (a
  // signal) takes effect after all three, never between them.
  if (directory.Remove(fileName, [&] { RecordRemoval(run, fileName, *slot); }) ==
      MessageRemoval::Held) {
    PassOver(directory, fileName, FileFault::Held);
    return false;
  }
  return true;
}

// One *.MSG directory. In an echomail area (a scan mark given) only the
// messages numbered above the mark are examined; the mark in memory grows
// by one per examined message and the file takes the number of the one
// just examined. In the netmail directory every message is examined.
void ScanMessages(TwitRun& run, MsgDirectory& directory, const std::vector<std::string>& files,
                  bool areaMode, int16_t mark, ScanMarkFile* markFile) {
  const std::string label = ShortDirectoryLabel(directory.Name());
  bool held = false;  // a message left for a later night: the mark stays below it
  int32_t walked = 0;
  int cellsShown = -1;
  for (const std::string& name : files) {
    ++walked;
    if (int cells = ProgressCells(walked, int32_t(files.size())); cells != cellsShown) {
      PutProgressBar(TwitScreen::kAreaBarRow, cells);
      cellsShown = cells;
    }
    int16_t number = 0;  // the message's number, in an echomail area
    if (areaMode) {
      const std::optional<int16_t> numbered = MessageNumber(name);
      if (!numbered || *numbered <= mark) continue;
      number = *numbered;
    }
    ShowTimeTaken(run.Watch);
    ShowFileLabel(label, name);
    ++run.Examined;
    held |= !CheckMessage(run, directory, name);
    if (areaMode) {
      mark = int16_t(mark + 1);
      if (markFile && !held) {
        markFile->Write(number);
        run.MarkWritten = number;
      }
    }
  }
}

// The counters and the bar for one directory, then its messages; a
// directory that could not be opened shows an empty bar.
void ScanDirectory(TwitRun& run, std::optional<MsgDirectory>& opened, bool areaMode, int16_t mark,
                   ScanMarkFile* markFile) {
  run.HeaderLogged = false;
  run.Examined = run.Removed = 0;
  run.MarkWritten.reset();
  PutProgressBar(TwitScreen::kAreaBarRow, 0);
  const std::vector<std::string> files = opened ? opened->Messages() : std::vector<std::string>();
  run.Listed = uint32_t(files.size());
  if (files.empty() || (areaMode && int32_t(files.size()) == mark)) {
    PutProgressBar(TwitScreen::kAreaBarRow, 25);
  }
  if (opened) ScanMessages(run, *opened, files, areaMode, mark, markFile);
}

void NetmailPass(TwitRun& run) {
  WritePipedAt(5, 8, "|14" + std::string(kNetmailName));
  WriteLineEnd();
  run.AreaName = std::string(kNetmailName);
  std::optional<MsgDirectory> directory = run.Context.OpenNetmail();
  ScanDirectory(run, directory, false, 0, nullptr);
  LogEntry('~', "Processed Private Mail");
  ReportDirectory(run, run.Context.NetmailDirectoryPath(), directory, std::nullopt);
  ++run.AreasDone;
  ShowAreasDone(run.AreasDone, 6);
  ShowTimeTaken(run.Watch);
}

void VisitArea(TwitRun& run, const AreaRecord& area) {
  const bool scanned =
      area.IsEchomail() && TwitScanWanted(run.Settings.Record(), area.FileName().Bytes());
  if (scanned) {
    // One listing of the directory gives both the scan mark and the messages.
    std::optional<MsgDirectory> directory = run.Context.OpenEchomail(area);
    std::optional<ScanMarkFile> markFile;
    run.MarkMade = false;
    if (directory) {
      const std::vector<std::string>& files = directory->Files();
      run.MarkMade = std::none_of(files.begin(), files.end(), [](const std::string& name) {
        return UpperCase(name) == kScanMarkFileName;
      });
      run.MarkMade = run.MarkMade && run.MarksMade.insert(UpperCase(directory->Name())).second;
      markFile = run.Context.OpenScanMark(*directory);
    }
    ShowAreaName(area.Description(), 15);
    run.AreaName = StripCodes(area.Description()).Bytes();
    // Without a mark the directory does not exist: there is nothing to examine.
    ScanDirectory(run, directory, true, markFile ? markFile->Mark() : int16_t(1),
                  markFile ? &*markFile : nullptr);
    if (markFile) markFile->Close();
    ReportDirectory(run, area.Path().Bytes(), directory,
                    markFile ? std::optional<int16_t>(markFile->Mark()) : std::nullopt);
  } else {
    ShowAreaName(area.Description(), 9);
    ReportLine(StripCodes(area.Description()).Bytes() +
               (area.IsEchomail() ? ": not scanned (Scan For Twits is off)"
                                  : ": not scanned (not an echomail area)"));
  }
}

// The totals, and each twit's count as the "Twit Totals" window shows it.
void ReportTwitTotals(TwitRun& run) {
  ReadStopwatch(run.Watch, TimeOfDayOf(Now()));
  // The labels of the "Statistics" window.
  ReportLine("Totals: Areas " + std::to_string(run.AreasDone) + ", Total Del'd " +
             std::to_string(run.RemovedTotal) + ", Time Taken " + ClockText(run.Watch.Elapsed));
  const SettingsRecord& settings = run.Settings.Record();
  std::string twits;
  for (int slot = 0; slot < SettingsRecord::kTwits; ++slot) {
    if (settings.TwitName(slot).empty()) continue;
    twits += std::string(twits.empty() ? "" : ", ") + StripCodes(settings.TwitName(slot)).Bytes() +
             " " + std::to_string(settings.TwitCount(slot));
  }
  ReportLine("Twit Totals: " + (twits.empty() ? std::string("no twit names") : twits));
}

}  // namespace

TwitNames TwitNamesOf(const SettingsRecord& settings) {
  TwitNames twits;
  for (int slot = 0; slot < SettingsRecord::kTwits; ++slot) {
    twits[size_t(slot)] = settings.TwitName(slot).Bytes();
  }
  return twits;
}

std::optional<int> MatchingTwitSlot(const TwitNames& twits, const MsgFileNames& names) {
  if (names.From.empty() || names.To.empty()) return std::nullopt;
  const std::string from = UpperCase(names.From), to = UpperCase(names.To);
  for (int slot = 0; slot < SettingsRecord::kTwits; ++slot) {
    const std::string& twit = twits[size_t(slot)];
    if (!twit.empty() && (from == twit || to == twit)) return slot;
  }
  return std::nullopt;
}

std::optional<int16_t> MessageNumber(std::string_view fileName) {
  if (fileName.size() < 4) return std::nullopt;
  auto number = ParseInteger(fileName.substr(0, fileName.size() - 4), INT16_MIN, INT16_MAX);
  if (!number) return std::nullopt;
  return int16_t(*number);
}

std::string ShortDirectoryLabel(std::string_view directory) {
  if (directory.size() < 2) return std::string(directory);
  size_t at = directory.find_last_of('\\', directory.size() - 2);
  return std::string(at == std::string_view::npos ? directory : directory.substr(at));
}

void RunTwitFilter(Bbs& bbs, bool netmail) {
  TwitRun run(bbs);
  DrawTwitFilterScreen(bbs.ShareLoaded, run.Watch);
  if (netmail) NetmailPass(run);
  AreaFile areas = bbs.RequireAreas();
  const uint32_t count = areas.Count();
  const int32_t total = int32_t(count) + (netmail ? 1 : 0);
  for (uint32_t k = 0; k < count; ++k) {
    VisitArea(run, areas.Read(k));
    ++run.AreasDone;
    SetBackground(1);
    PutProgressBar(TwitScreen::kTotalBarRow, ProgressCells(int32_t(run.AreasDone), total));
    ShowAreasDone(run.AreasDone, 4);
    ShowTimeTaken(run.Watch);
  }
  areas.Close();
  Delay(1000);
  ShowTwitTotals(run.Settings.Record());
  ReportTwitTotals(run);
  Delay(1500);
  run.Settings.Reload();
  for (int slot = 0; slot < SettingsRecord::kTwits; ++slot)
    run.Settings.Record().SetTwitCount(slot, 0);
  run.Settings.Save();
  ReportAction("Wrote TWITS.DAT: every twit count back to 0");
}
