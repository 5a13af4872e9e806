#include "maintenance/delete_old_messages.h"

#include <string>

#include "bbsdata/area_record.h"
#include "bbsdata/companion_record.h"
#include "bbsdata/message_base.h"
#include "bbsdata/message_dates.h"
#include "console/activity_log.h"
#include "console/crt.h"
#include "console/file_message.h"
#include "console/frames.h"
#include "console/job_refusal.h"
#include "console/pipe_output.h"
#include "console/program_exit.h"
#include "console/report.h"
#include "console/stopwatch.h"
#include "console/text_helpers.h"
#include "maintenance/header_marking.h"
#include "maintenance/job_screen.h"

namespace {

constexpr int kCountColumn = 57, kMarkedColumn = 65;

// The run's totals, wide enough for any board: a sysop's totals never wrap.
struct DeletionTotals {
  uint64_t Areas = 0;
  uint64_t Messages = 0;
  uint64_t Deleted = 0;
  uint64_t OriginalSize = 0;
  uint64_t DeletedSize = 0;
};

void Log(std::string_view text) {
  LogEntry('@', text);
}

void AreaLineStart(const BbsText& name) {
  StartNewLine();
  WritePiped("|03Processing: |15");
  WriteData(name);
}

// The marked count at window column 65 while the area is worked through,
// straight into screen memory.
void ShowMarkedCount(uint64_t marked) {
  const int column = CurrentWindow().Left + kMarkedColumn - 1;
  PutStatusText(column, WhereY(), std::to_string(marked) + "     ", 12);
}

// The area's line of the report, and the headers it marked by number.
void ReportArea(const CompanionRecord& area, uint32_t count, uint64_t marked,
                const NumberRanges& numbers) {
  const std::string name = StripCodes(area.Description()).Bytes();
  if (count == 0) {
    ReportLine(name + ": no messages");
    return;
  }
  ReportLine(name + ": " + Counted(count, "message") + ", " + std::to_string(marked) + " marked");
  if (numbers.Empty()) return;
  ReportAction("Marked " + Counted(numbers.Count(), "message") + " of " + area.FileName().Bytes() +
               std::string(kHeaderExtension) + " deleted: " + numbers.Text());
}

// One area whose header file opened: count line, marking, log line.
void ProcessArea(Bbs& bbs, MessageHeaderFile& headers, const CompanionRecord& area,
                 const std::string& paddedName, const AgeRule& rule, DeletionTotals& totals) {
  const uint32_t count = headers.Count();
  if (count == 0) {
    WriteInColumn(kCountColumn, "|11No Messages");
    Log(paddedName + " No Messages");
    ReportArea(area, 0, 0, {});
  }
  ++totals.Areas;
  totals.Messages += count;
  if (count == 0) return;
  WriteInColumn(kCountColumn, "|11" + std::to_string(count));
  ShowMarkedCount(0);
  UndoMarks marks("/D", area.FileName().Bytes(), StripCodes(area.Description()).Bytes());
  NumberRanges numbers;  // message numbers count from 1
  MarkingCounts counts = MarkOldHeaders(
      headers, count, rule, bbs.Journal(), marks,
      {.BlockDone = ShowMarkedCount, .MarkedRun = [&numbers](uint32_t first, uint32_t n) {
         numbers.AddRun(uint64_t(first) + 1, n);
       }});
  totals.Deleted += counts.Marked;
  totals.OriginalSize += counts.OriginalSize;
  totals.DeletedSize += counts.DeletedSize;
  // The running count stands in screen memory; the final one goes out as
  // text too, so the transcript carries it.
  WriteInColumn(kMarkedColumn, "|12" + std::to_string(counts.Marked));
  Log(paddedName + " " + CountField(count, 5) + " " + CountField(counts.Marked, 5));
  ReportArea(area, count, counts.Marked, numbers);
}

// A base that is there but will not open for writing is not "Invalid": the
// sysop hears why, and the run ends with the level of work left undone.
void RefuseUnwritableBase(Bbs& bbs, const CompanionRecord& area, const BbsText& name,
                          const std::string& paddedName, const std::string& reason, int error) {
  AreaLineStart(name);
  WriteInColumn(kCountColumn, "|12" + reason);
  Log(paddedName + " " + reason);
  ReportLine(name.Bytes() + ": not processed (" + reason + ")");
  const std::string base = area.FileName().Bytes() + std::string(kHeaderExtension);
  const std::string path = bbs.BaseFilePath(area.FileName().Bytes(), kHeaderExtension);
  RefuseJob('-', base + " Cannot Be Written (" + reason + "): " + path + " - Area " + name.Bytes() +
                     " Was Not Processed (" + FileTroubleText(path, error, FileUse::Write) + ")");
}

void VisitArea(Bbs& bbs, const CompanionRecord& area, const DosDateTime& today,
               DeletionTotals& totals) {
  const BbsText name = StripCodes(area.Description());
  const std::string paddedName = PadText(name.Bytes(), 45, '.', 'R');
  const int limit = area.DaysToDelete();
  if (limit < 1) {
    AreaLineStart(name);
    WriteInColumn(kCountColumn, "|11Not Being Processed");
    ++totals.Areas;
    Log(paddedName + " Not Being Processed");
    ReportLine(name.Bytes() + ": not being processed (Days To Delete Msgs " +
               std::to_string(limit) + ")");
    return;
  }
  auto headers = bbs.OpenHeaders(area.FileName().Bytes());
  if (!headers) {
    const std::string reason = BaseFileRefusal(
        bbs.BaseFilePath(area.FileName().Bytes(), kHeaderExtension), headers.Error());
    if (!reason.empty()) {
      return RefuseUnwritableBase(bbs, area, name, paddedName, reason, headers.Error());
    }
    AreaLineStart(name);
    SetTextAttr(uint8_t((TextAttr() & 0x70) | 0x80 | 9));  // colour 25: blinking light blue
    WriteInColumn(kCountColumn, "Invalid");
    Log(paddedName + " Invalid");
    const std::string base = area.FileName().Bytes() + std::string(kHeaderExtension);
    ReportLine(name.Bytes() + ": Invalid - " +
               FileMessage(base, bbs.BaseFilePath(area.FileName().Bytes(), kHeaderExtension),
                           headers.Error(), FileUse::Write));
    return;
  }
  AreaLineStart(name);
  ProcessArea(bbs, *headers, area, paddedName, AgeRule(today, limit), totals);
  headers->Close();
}

// TARNBEK.DAT was not rebuilt since MBASES.DAT changed: refuse the totals.
void RefuseStaleCompanions() {
  ResetWindow();
  DrawStandardFrame({21, 7, 57, 9});
  GotoXY(23, 8);
  WritePiped("|17|03You Need To Update TARNBEK.DAT...");
  Log("You Need To UpDate TARNBEK.DAT!!!");
  ReportLine(
      "You Need To Update TARNBEK.DAT: it lists fewer areas than MBASES.DAT, so the "
      "areas after its last were not processed and there are no totals");
  GotoXY(1, 25);
}

// One row of the totals box: the label at column 23 in cyan, the value at
// column 40 in light red, then the next row.
void TotalsRow(std::string_view label, const std::string& value) {
  SetColours(1, 3);
  GotoXY(23, WhereY());
  WriteText(label);
  SetForeground(12);
  GotoXY(40, WhereY());
  WriteText(value);
  WriteLineEnd();
}

void ShowTotals(const DeletionTotals& totals, Stopwatch& watch) {
  ReadStopwatch(watch, TimeOfDayOf(Now()));
  Delay(1500);
  ResetWindow();
  DrawStandardFrame("Totals", {21, 10, 57, 18});
  Log("+--[ TOTALS ]-------------------------------+");
  struct Line {
    std::string_view Label;
    uint64_t Value;
  };
  const Line lines[] = {
      {"| Total Areas   : ", totals.Areas},
      {"| Total Msgs    : ", totals.Messages},
      {"| Msgs Deleted  : ", totals.Deleted},
      {"| Original Size : ", totals.OriginalSize},
      {"| Deleted Size  : ", totals.DeletedSize},
      {"| New Size      : ", totals.OriginalSize - totals.DeletedSize},
  };
  // Each label with its value, row by row, so that the transcript of a
  // headless run holds both on one line.
  GotoXY(23, 11);
  for (const Line& line : lines) {
    TotalsRow(line.Label.substr(2), std::to_string(line.Value));
    Log(std::string(line.Label) + CountField(line.Value, 10) + "                |");
  }
  TotalsRow("Time Taken    : ", ClockText(watch.Elapsed));
  // The box's labels and values on one line, as the log holds them.
  std::string report = "Totals:";
  for (const Line& line : lines) {
    report += " " + std::string(line.Label.substr(2, line.Label.find_last_not_of(" :") - 1)) + " " +
              std::to_string(line.Value) + ",";
  }
  ReportLine(report + " Time Taken " + ClockText(watch.Elapsed));
  Log("| Time Taken    : " + ClockText(watch.Elapsed) + "                  |");
  Log("+-------------------------------------------+");
  GotoXY(1, 25);
  Delay(1500);
}

}  // namespace

void DeleteOldMessages(Bbs& bbs) {
  SetBackground(1);
  Stopwatch watch;
  StartStopwatch(watch, TimeOfDayOf(Now()));
  AreaFile areas = bbs.RequireAreas();
  const DosDateTime today = Now();
  CompanionFile companions = bbs.RequireCompanions();
  Log("Deleting Messages...");
  // Nothing is marked that the undo journal does not name first.
  if (std::string why; !bbs.Journal().Prepare(&why)) {
    StartNewLine();
    WritePiped("|12Undo Journal " + std::string(kUndoJournalName) + " Cannot Be Written");
    RefuseJob('-', "Undo Journal Cannot Be Written (" + why + "): No Message Was Deleted");
    return;
  }

  const uint32_t areaCount = areas.Count();
  const uint32_t companionCount = companions.Count();
  DeletionTotals totals;
  for (uint32_t k = 0; k < areaCount; ++k) {
    // An empty TARNBEK.DAT has no last record to stop at; stop before
    // reading past its end.
    if (k >= companionCount) return RefuseStaleCompanions();
    VisitArea(bbs, companions.Read(k), today, totals);
    if (k + 1 == companionCount && companionCount != areaCount) return RefuseStaleCompanions();
  }
  ShowTotals(totals, watch);
}
