/*
 * Walks the companion file's areas in order and removes each one's scan mark, writing a screen
 * line and a report line per area. If the companion file won't open, the job is refused before any
 * mark is touched.
 */
#include "maintenance/scan_file_removal.h"

#include <string>

#include "bbsdata/companion_record.h"
#include "bbsdata/scan_mark.h"
#include "console/activity_log.h"
#include "console/crt.h"
#include "console/file_message.h"
#include "console/frames.h"
#include "console/job_refusal.h"
#include "console/pipe_output.h"
#include "console/report.h"
#include "console/text_helpers.h"

void RemoveScanFiles(Bbs& bbs) {
  auto companions = bbs.OpenCompanions();
  if (!companions) {
    MissingFileNotice(kCompanionFileName);
    // Without the list of areas nothing is removed: the night must say so.
    RefuseJob('-', "Scan Marks Not Removed - " + FileMessage(kCompanionFileName, kCompanionFileName,
                                                             companions.Error(), FileUse::Write));
    return;
  }
  // One cell inside the caller's frame on every side, so long lists scroll without damaging the
  // border.
  SetWindow(18, 9, 60, 20);
  const uint32_t count = companions->Count();
  uint32_t removed = 0;
  for (uint32_t i = 0; i < count; ++i) {
    const CompanionRecord area = companions->Read(i);
    // The line end goes before each area except the first, so the list does not scroll once more
    // after its last entry.
    if (i != 0) WriteLineEnd();
    WritePiped("|17|15 ");
    WriteData(StripCodes(area.Description()));
    // An area without a directory has no scan mark of its own.
    const std::string name = StripCodes(area.Description()).Bytes();
    if (area.Path().empty()) {
      ReportLine(name + ": no *.MSG directory set");
    } else if (bbs.RemoveScanMark(area.Path().Bytes())) {
      ++removed;
      ReportAction("Removed " + ScanMarkPath(area.Path().Bytes()) + " (" + name + ")");
    } else {
      ReportLine(name + ": no " + std::string(kScanMarkFileName) + " in " + area.Path().Bytes());
    }
  }
  companions->Close();
  ResetWindow();
  LogEntry('~', "Removed TARNBEK.SCN Files");
  // The area count includes those without a directory or mark: three areas with one mark removed
  // report 3 and 1.
  ReportLine("Totals: " + Counted(count, "area") + ", " + Counted(removed, "scan mark") +
             " removed");
}
