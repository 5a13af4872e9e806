#include "maintenance/twit_filter.h"

#include <array>
#include <vector>

#include "bbsdata/area_record.h"
#include "bbsdata/area_table.h"
#include "bbsdata/scan_mark.h"
#include "console/activity_log.h"
#include "console/crt.h"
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
  uint64_t AreasDone = 0;
  uint64_t RemovedTotal = 0;
  std::string AreaName;  // the name the "Processing Area" log line gives
  bool HeaderLogged = false;
};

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
  ShowRemoval(BbsText(twit), count, run.RemovedTotal);  // a name from TWITS.DAT
}

// Reads one message's names and deletes it when one is a twit's. The
// counters change only on a removal, so a kept message leaves TWITS.DAT as
// it was. A message another run erased since it was read is passed over, as
// one erased before it was opened.
void CheckMessage(TwitRun& run, MsgDirectory& directory, const std::string& fileName) {
  const std::optional<MsgFileNames> names = ReadMsgFile(directory, fileName);
  auto slot = names ? MatchingTwitSlot(run.Twits, *names) : std::nullopt;
  if (!slot) return;
  // The removal, its counter and its log line belong together: a stop (a
  // signal) takes effect after all three, never between them.
  directory.Remove(fileName, [&] { RecordRemoval(run, fileName, *slot); });
}

// One *.MSG directory. In an echomail area (a scan mark given) only the
// messages numbered above the mark are examined; the mark in memory grows
// by one per examined message and the file takes the number of the one
// just examined. In the netmail directory every message is examined.
void ScanDirectory(TwitRun& run, const std::string& directory,
                   const std::vector<std::string>& files, bool areaMode, int16_t mark,
                   ScanMarkFile* markFile) {
  run.HeaderLogged = false;
  PutProgressBar(TwitScreen::kAreaBarRow, 0);
  if (directory.empty()) return;
  if (files.empty() || (areaMode && int32_t(files.size()) == mark)) {
    PutProgressBar(TwitScreen::kAreaBarRow, 25);
  }
  const std::string label = ShortDirectoryLabel(directory);
  auto opened = MsgDirectory::Open(directory);
  if (!opened) return;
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
    CheckMessage(run, *opened, name);
    if (areaMode) {
      mark = int16_t(mark + 1);
      if (markFile) markFile->Write(*number);
    }
  }
}

void NetmailPass(TwitRun& run) {
  WritePipedAt(5, 8, "|14" + std::string(kNetmailName));
  WriteLineEnd();
  run.AreaName = std::string(kNetmailName);
  const std::string directory = run.Context.NetmailDirectory();
  const std::vector<std::string> files =
      directory.empty() ? std::vector<std::string>() : ListMessages(directory);
  ScanDirectory(run, directory, files, false, 0, nullptr);
  LogEntry('~', "Processed Private Mail");
  ++run.AreasDone;
  ShowAreasDone(run.AreasDone, 6);
  ShowTimeTaken(run.Watch);
}

void VisitArea(TwitRun& run, const AreaRecord& area) {
  const bool scanned =
      area.IsEchomail() && TwitScanWanted(run.Settings.Record(), area.FileName().Bytes());
  if (scanned) {
    const std::string directory = run.Context.EchomailDirectory(area);
    // One listing of the directory gives both the scan mark and the messages.
    std::vector<std::string> files;
    std::optional<ScanMarkFile> markFile;
    if (!directory.empty()) {
      files = ListAllFiles(directory);
      markFile = run.Context.OpenScanMark(directory, files);
      std::erase_if(files, [](const std::string& name) { return !IsMessageName(name); });
    }
    ShowAreaName(area.Description(), 15);
    run.AreaName = StripCodes(area.Description()).Bytes();
    // Without a mark the directory does not exist: there is nothing to examine.
    ScanDirectory(run, directory, files, true, markFile ? markFile->Mark() : int16_t(1),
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
    ++run.AreasDone;
    SetBackground(1);
    PutProgressBar(TwitScreen::kTotalBarRow, ProgressCells(int32_t(run.AreasDone), total));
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
