/*
 * Walks the companion records, listing each area's description in a window and removing the scan
 * mark where a path is set; without the companion file it returns before the window changes.
 */
#include "maintenance/scan_file_removal.h"

#include <string>

#include "bbsdata/companion_record.h"
#include "bbsdata/scan_mark.h"
#include "console/activity_log.h"
#include "console/crt.h"
#include "console/frames.h"
#include "console/pipe_output.h"
#include "console/text_helpers.h"

void RemoveScanFiles(Bbs& context) {
  auto companions = context.OpenCompanions();
  if (!companions) {
    MissingFileNotice(kCompanionFileName);
    return;
  }
  SetWindow(18, 9, 60, 20);
  const uint32_t count = companions->Count();
  for (uint32_t i = 0; i < count; ++i) {
    const CompanionRecord area = companions->Read(i);
    // Ending the line before each later area, not after each one, leaves the cursor on the last
    // name's line.
    if (i != 0) WriteLineEnd();
    WritePiped("|17|15 ");
    WriteData(StripCodes(area.Description()));
    // An area without a directory has no scan mark of its own.
    if (!area.Path().empty()) context.RemoveScanMark(area.Path().Bytes());
  }
  companions->Close();
  ResetWindow();
  LogEntry('~', "Removed TARNBEK.SCN Files");
}
