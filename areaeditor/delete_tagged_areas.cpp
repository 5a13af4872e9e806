#include "areaeditor/delete_tagged_areas.h"

#include <string>

#include "areaeditor/area_directory_sweep.h"
#include "areaeditor/area_rows.h"
#include "areaeditor/editor_notices.h"
#include "bbsdata/area_table.h"
#include "console/activity_log.h"
#include "console/crt.h"
#include "console/frames.h"
#include "console/pipe_output.h"
#include "console/platform/dos_files.h"
#include "console/platform/keyboard.h"
#include "console/text_helpers.h"

namespace {

bool AskDeleteFiles() {
  DrawFrame(kNoTitle, 10, 15, 10, 63, 12, 9, 0, 1, true);
  WritePipedAt(17, 11, "|17|03Delete All Files And Directories? [Y/n] : ");
  uint8_t key = ReadKeyUpper();  // one key only
  bool yes = key == KeyCode::kEnter || key == 'Y';
  WritePiped(yes ? "|12Yes" : "|12No");
  return yes;
}

// The "Status" window with the first `ticks` of its three boxes ticked.
void DrawStatus(int ticks) {
  DrawFrame("Status", 10, 21, 9, 61, 17, 9, 0, 1, true);
  WritePipedAt(23, 11, "|09[ ] Making Temp File");
  WritePipedAt(23, 13, "|09[ ] Processing MBASES.DAT");
  WritePipedAt(23, 15, "|09[ ] Comparing...");
  for (int i = 0; i < ticks; ++i) WritePipedAt(24, 11 + 2 * i, "|12\xFE");
}

// The two per-area settings changed in this session live only in
// TARNBEK.DAT until the editor is left; the rebuild takes them back from
// the settings table by file name, so the table must hold them first.
void KeepSessionSettings(EditorSession& session) {
  SaveAreaTable(session.Settings(), session.Companions.ReadAll());
}

// MBASES.DA1 written as an exact copy of MBASES.DAT, and the tagged areas'
// files removed on the way.
void CopyAndRemoveFiles(EditorSession& session, AreaFile& copy, bool deleteFiles) {
  const BbsContext& context = session.Context;
  uint32_t count = session.Areas.Count();
  for (uint32_t k = 0; k < count; ++k) {
    CompanionRecord area = session.Companions.Read(k);
    if (IsTagged(area)) {
      LogEntry('!', "Removed " + StripCodes(area.Description()));
      if (deleteFiles) {
        bool notice = RemoveMessageBaseFiles(context, area.FileName());
        if (!area.Path().empty()) notice |= SweepAreaDirectory(context, area.Path());
        if (notice) DrawStatus(0);
      }
    }
    copy.Write(k, session.Areas.Read(k));
  }
  // MBASES.DAT is emptied next: the copy must hold every area first.
  if (copy.Count() != count) {
    throw RunTimeError(DosError::kDiskWriteError, copy.Name() + ": copy incomplete");
  }
}

// MBASES.DAT emptied and refilled from the copy with the untagged areas;
// the copy is then erased.
void RebuildAreaFile(EditorSession& session, AreaFile& copy, const std::string& copyName) {
  session.Areas.Close();
  session.Areas = CreateAreaFile(session.Context.DataPath);
  WritePipedAt(24, 11, "|12\xFE");
  uint32_t count = copy.Count();
  for (uint32_t k = 0; k < count; ++k) {
    CompanionRecord area = session.Companions.Read(k);
    AreaRecord record = copy.Read(k);
    if (!IsTagged(area)) session.Areas.Append(record);
  }
  LogEntry('!', "Re-Built MBASES.DAT");
  copy.Close();
  if (EraseFile(copyName) != 0) {
    RefusedFileNotice("Erase", kAreaCopyFileName);
    DrawStatus(1);
  }
}

// TARNBEK.DAT built again from the new MBASES.DAT and the settings.
void RebuildCompanionFile(EditorSession& session) {
  session.Companions.Close();
  session.Companions = CreateCompanionFile();
  WritePipedAt(24, 13, "|12\xFE");
  session.Settings().Reload();
  const SettingsRecord& settings = session.Settings().Record();
  uint32_t count = session.Areas.Count();
  for (uint32_t k = 0; k < count; ++k) {
    session.Companions.Write(k, BuildCompanionRecord(session.Areas.Read(k), settings));
  }
  session.AreaCount = int(count);
  LogEntry('!', "Re-Built TARNBEK.DAT");
  WritePipedAt(24, 15, "|12\xFE");
}

}  // namespace

void DeleteTaggedAreas(EditorSession& session) {
  ResetWindow();
  bool deleteFiles = AskDeleteFiles();
  DrawStatus(0);
  KeepSessionSettings(session);
  const std::string copyName = session.Context.DataPath + std::string(kAreaCopyFileName);
  AreaFile copy = AreaFile::Create(copyName);
  CopyAndRemoveFiles(session, copy, deleteFiles);
  RebuildAreaFile(session, copy, copyName);
  RebuildCompanionFile(session);
  SetListWindow();
  Delay(100);
}
