#include "maintenance/scan_file_removal.h"

#include <string>

#include "bbsdata/companion_record.h"
#include "bbsdata/scan_mark.h"
#include "console/activity_log.h"
#include "console/crt.h"
#include "console/frames.h"
#include "console/pipe_output.h"
#include "console/platform/dos_files.h"
#include "console/text_helpers.h"

namespace {

// A scan mark found by a normal search (read-only and archive files, not
// hidden ones) is opened for reading and writing, closed and deleted; one
// that cannot be opened or deleted is a fatal error, as any failed file
// operation after the open.
void RemoveScanMark(const std::string& path) {
  if (FindFiles(path, FileAttr::kArchive).empty()) return;
  int error = 0;
  auto file = DosFile::Open(path, OpenMode::ReadWrite, &error);
  if (!file) throw RunTimeError(error, path + ": cannot open the scan mark");
  file->Close();
  if (int failed = EraseFile(path); failed != 0) {
    throw RunTimeError(failed, path + ": cannot delete the scan mark");
  }
}

}  // namespace

void RemoveScanFiles(BbsContext& /*context*/) {
  auto companions = OpenCompanionFile();
  if (!companions) {
    MissingFileNotice(kCompanionFileName);
    return;
  }
  SetWindow(18, 9, 60, 20);
  const uint32_t count = companions->Count();
  for (uint32_t i = 0; i < count; ++i) {
    const CompanionRecord area = companions->Read(i);
    if (i != 0) WriteLineEnd();
    WritePiped("|17|15 ");
    WriteData(StripCodes(area.Description()));
    // An area without a directory has no scan mark of its own.
    if (!area.Path().empty()) RemoveScanMark(ScanMarkPath(area.Path().Bytes()));
  }
  companions->Close();
  ResetWindow();
  LogEntry('~', "Removed TARNBEK.SCN Files");
}
