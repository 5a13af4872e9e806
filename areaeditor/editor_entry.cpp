#include "areaeditor/editor_entry.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "areaeditor/area_list.h"
#include "areaeditor/area_rows.h"
#include "areaeditor/editor_notices.h"
#include "bbsdata/area_copy.h"
#include "bbsdata/area_table.h"
#include "bbsdata/bbs.h"
#include "console/activity_log.h"
#include "console/crt.h"
#include "console/frames.h"
#include "console/pipe_output.h"
#include "console/program_exit.h"
#include "console/stop_request.h"
#include "console/text_helpers.h"
#include "console/unwritable_file.h"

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

std::optional<CompanionFile> CompareAreaFiles(Bbs& bbs, const std::vector<AreaRecord>& areas) {
  LogEntry('!', "Comparing MBASES.DAT and TARNBEK.DAT");
  CursorHidden();
  DrawStandardFrame("Comparing MBASES.DAT And TARNBEK.DAT", {13, 11, 68, 14});
  DrawProgressBar(kBarColumn, kBarRow, ProgressBarSize::Cells50);
  GotoXY(kBarColumn, kBarRow);
  SettingsFile& settings = bbs.Settings();
  settings.Reload();
  const int count = int(areas.size());
  std::vector<CompanionRecord> companions;
  companions.reserve(areas.size());
  for (int i = 0; i < count; ++i) {
    SetForeground(14);
    FillProgressBar(kBarColumn, kBarRow, ProgressBlocks(i, count));
    companions.push_back(BuildCompanionRecord(areas[size_t(i)], settings.Record()));
  }
  // TARNBEK.DAT whole, and the settings table by position at once, as the
  // save on leaving would write it: a run stopped in the editor leaves the
  // two in agreement.
  Opened<CompanionFile> file = [&] {
    StopHold hold;
    Opened<CompanionFile> replaced = bbs.ReplaceCompanions(companions);
    if (replaced) SaveAreaTable(settings, companions);
    return replaced;
  }();
  if (!file) {
    const WriteRefusal refusal = DescribeWriteRefusal(kCompanionFileName);
    LogUnwritableFile('!', kCompanionFileName, refusal);
    UnwritableFileNotice(kCompanionFileName, refusal);
    return std::nullopt;
  }
  return std::move(*file);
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

void RunMessageAreaEditor(Bbs& bbs) {
  SetBackground(1);
  auto areas = bbs.OpenAreas();
  if (!areas) bbs.AreaFileMissing();
  // A delete of tagged areas that was cut short leaves the old MBASES.DAT,
  // whole, in MBASES.DA1. Entering would rebuild TARNBEK.DAT and the
  // settings table from what MBASES.DAT holds now, and a new delete could
  // not keep its own copy: the sysop must restore or remove it first.
  if (bbs.AreaCopyLeftOver()) {
    InterruptedRebuildNotice(DescribeAreaCopy(bbs));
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
  std::vector<AreaRecord> shown = areas->ReadAll();
  std::optional<CompanionFile> companions = CompareAreaFiles(bbs, shown);
  if (!companions) return;
  EditorSession session(bbs, std::move(*areas), std::move(*companions), std::move(shown));
  StartEditing(session);
  SaveStoredData(session);
}
