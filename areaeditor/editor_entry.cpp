#include "areaeditor/editor_entry.h"

#include <algorithm>

#include "areaeditor/area_list.h"
#include "areaeditor/area_rows.h"
#include "areaeditor/editor_notices.h"
#include "bbsdata/area_table.h"
#include "bbsdata/bbs.h"
#include "console/activity_log.h"
#include "console/crt.h"
#include "console/frames.h"
#include "console/pipe_output.h"
#include "console/program_exit.h"
#include "console/text_helpers.h"

namespace {

constexpr int kBarColumn = 16, kBarRow = 12, kBarCells = 50;

void StartEditing(EditorSession& session) {
  for (int i = 0; i < int(session.Addresses.size()); ++i) {
    session.Addresses[size_t(i)] = session.Context.Config.Address(i);
  }
  DrawEditorFrame();
  session.Rows.Rebuild(session.Companions);
  ResetListPosition(session.List, session.AreaCount);
  RedrawRows(session, false);
  RunAreaList(session);
}

}  // namespace

int ProgressBlocks(int i, int count) {
  if (count <= 1) return kBarCells;
  return (i * 100 / (count - 1)) / 2;
}

void CompareAreaFiles(EditorSession& session) {
  LogEntry('!', "Comparing MBASES.DAT and TARNBEK.DAT");
  CursorHidden();
  DrawStandardFrame("Comparing MBASES.DAT And TARNBEK.DAT", {13, 11, 68, 14});
  DrawProgressBar(kBarColumn, kBarRow, ProgressBarSize::Cells50);
  GotoXY(kBarColumn, kBarRow);
  SettingsFile& settings = session.Settings();
  settings.Reload();
  for (int i = 0; i < session.AreaCount; ++i) {
    SetForeground(14);
    FillProgressBar(kBarColumn, kBarRow, ProgressBlocks(i, session.AreaCount));
    AreaRecord area = session.Areas.Read(uint32_t(i));
    session.Companions.Write(uint32_t(i), BuildCompanionRecord(area, settings.Record()));
  }
}

void SaveStoredData(EditorSession& session) {
  LogEntry('!', "Saved Stored Data");
  SetBackground(1);
  ResetWindow();
  DrawStandardFrame({27, 9, 53, 11});
  WritePipedAt(29, 10, "|03Saving Stored Data ...");
  for (int k = 0; k < session.AreaCount; ++k) {
    CompanionRecord area = session.Companions.Read(uint32_t(k));
    area.SetTagged(0);
    session.Companions.Write(uint32_t(k), area);
  }
  SaveAreaTable(session.Settings(), session.Companions.ReadAll());
}

void RunMessageAreaEditor(Bbs& context) {
  SetBackground(1);
  auto areas = context.OpenAreas();
  if (!areas) {
    context.CreateCompanions();  // emptied as on every entry
    context.AreaFileMissing();
  }
  // A delete of tagged areas that was cut short leaves the only complete copy
  // of the old MBASES.DAT in MBASES.DA1. Entering would rebuild TARNBEK.DAT
  // and the settings table from the cut file, and a new delete would empty
  // the copy: the sysop must restore or remove it first.
  if (context.AreaCopyLeftOver()) {
    InterruptedRebuildNotice();
    LogEntry('!', "MBASES.DA1 Found; Editor Not Started");
    return;
  }
  uint32_t count = areas->Count();
  // TARNBEK.DAT must stay one record per area for the deletion job, and the
  // settings table has room for 1024: refuse before anything is written.
  if (count > uint32_t(EditorSession::kMaxAreas)) {
    TooManyAreasNotice(count);
    return;
  }
  EditorSession session(context, std::move(*areas), context.CreateCompanions());
  session.AreaCount = int(count);
  CompareAreaFiles(session);
  StartEditing(session);
  SaveStoredData(session);
}
