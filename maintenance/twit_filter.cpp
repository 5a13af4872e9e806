#include "maintenance/twit_filter.h"

#include <array>
#include <vector>

#include "bbsdata/area_record.h"
#include "bbsdata/area_table.h"
#include "bbsdata/scan_mark.h"
#include "console/activity_log.h"
#include "console/crt.h"
#include "console/job_refusal.h"
#include "console/pipe_output.h"
#include "console/program_exit.h"
#include "console/text_helpers.h"
#include "maintenance/job_screen.h"
#include "maintenance/twit_screen.h"

namespace {

constexpr std::string_view kNetmailName = "Private Netmail";

struct TwitRun {
  explicit TwitRun(Bbs& context)
      : Context(context),
        Settings(context.Settings()),
        Twits(TwitNamesOf(context.Settings().Record())) {}
  Bbs& Context;
  SettingsFile& Settings;
  const TwitNames Twits;  // the list does not change while the job runs
  Stopwatch Watch;
  int16_t AreasDone = 0;
  int16_t RemovedTotal = 0;
  std::string AreaName;  // the name the "Processing Area" log line gives
  bool HeaderLogged = false;
};

// The counter, log line and screen of one removed message. The counter is
// saved at once, so a run that is cut short leaves its counts in TWITS.DAT.
void RecordRemoval(TwitRun& run, const std::string& fileName, int slot) {
  SettingsRecord& settings = run.Settings.Record();
  const int16_t count = int16_t(settings.TwitCount(slot) + 1);
  settings.SetTwitCount(slot, count);
  run.Settings.SaveTwitCount(slot);
  if (!run.HeaderLogged) {
    LogEntry('~', "Processing Area " + run.AreaName);
    run.HeaderLogged = true;
  }
  const std::string& twit = run.Twits[size_t(slot)];
  LogEntry('~', "   Removed " + fileName + " By/To " + twit + "(" + std::to_string(count) + ")");
  run.RemovedTotal = int16_t(run.RemovedTotal + 1);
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
void ScanDirectory(TwitRun& run, std::optional<MsgDirectory>& opened, bool areaMode, int16_t mark,
                   ScanMarkFile* markFile) {
  run.HeaderLogged = false;
  PutProgressBar(TwitScreen::kAreaBarRow, 0);
  const std::vector<std::string> files = opened ? opened->Messages() : std::vector<std::string>();
  if (files.empty() || (areaMode && int32_t(files.size()) == mark)) {
    PutProgressBar(TwitScreen::kAreaBarRow, 25);
  }
  if (!opened) return;
  const std::string label = ShortDirectoryLabel(opened->Name());
  bool held = false;  // a message left for a later night: the mark stays below it
  int32_t walked = 0;
  int cellsShown = -1;
  for (const std::string& name : files) {
    ++walked;
    if (int cells = ProgressCells(walked, int32_t(files.size())); cells != cellsShown) {
      PutProgressBar(TwitScreen::kAreaBarRow, cells);
      cellsShown = cells;
    }
    std::optional<int16_t> number = MessageNumber(name);
    if (areaMode && !(number && *number > mark)) continue;
    ShowTimeTaken(run.Watch);
    ShowFileLabel(label, name);
    held |= !CheckMessage(run, *opened, name);
    if (areaMode) {
      mark = int16_t(mark + 1);
      if (markFile && !held) markFile->Write(*number);
    }
  }
}

void NetmailPass(TwitRun& run) {
  WritePipedAt(5, 8, "|14" + std::string(kNetmailName));
  WriteLineEnd();
  run.AreaName = std::string(kNetmailName);
  std::optional<MsgDirectory> directory = run.Context.OpenNetmail();
  ScanDirectory(run, directory, false, 0, nullptr);
  LogEntry('~', "Processed Private Mail");
  run.AreasDone = int16_t(run.AreasDone + 1);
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
    if (directory) markFile = run.Context.OpenScanMark(*directory);
    ShowAreaName(area.Description(), 15);
    run.AreaName = StripCodes(area.Description()).Bytes();
    // Without a mark the directory does not exist: there is nothing to examine.
    ScanDirectory(run, directory, true, markFile ? markFile->Mark() : int16_t(1),
                  markFile ? &*markFile : nullptr);
    if (markFile) markFile->Close();
  } else {
    ShowAreaName(area.Description(), 9);
  }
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

void RunTwitFilter(Bbs& context, bool netmail) {
  TwitRun run(context);
  DrawTwitFilterScreen(context.ShareLoaded, run.Watch);
  if (netmail) NetmailPass(run);
  AreaFile areas = context.RequireAreas();
  const uint32_t count = areas.Count();
  const int32_t total = int32_t(count) + (netmail ? 1 : 0);
  for (uint32_t k = 0; k < count; ++k) {
    VisitArea(run, areas.Read(k));
    run.AreasDone = int16_t(run.AreasDone + 1);
    SetBackground(1);
    PutProgressBar(TwitScreen::kTotalBarRow, ProgressCells(run.AreasDone, total));
    ShowAreasDone(run.AreasDone, 4);
    ShowTimeTaken(run.Watch);
  }
  areas.Close();
  Delay(1000);
  ShowTwitTotals(run.Settings.Record());
  Delay(1500);
  run.Settings.Reload();
  for (int slot = 0; slot < SettingsRecord::kTwits; ++slot)
    run.Settings.Record().SetTwitCount(slot, 0);
  run.Settings.Save();
}
