// The area editor over a small BBS on the in-memory screen: TWITS.DAT open
// as at start-up with the log on, the context every job receives, and a
// session built as the editor's entry builds it, for the screens that run
// inside the editor.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "areaeditor/area_list.h"
#include "areaeditor/area_rows.h"
#include "areaeditor/editor_entry.h"
#include "areaeditor/editor_session.h"
#include "bbsdata/bbs.h"
#include "bbsdata/settings_record.h"
#include "console/activity_log.h"
#include "support/bbs_job_test.h"
#include "support/screen_text.h"
#include "support/temp_bbs.h"
#include "support/temp_bbs_areas.h"

class AreaEditorTest : public BbsJobTest {
 protected:
  void SetUp() override {
    BbsJobTest::SetUp();
    for (int n = 0; n < 10; ++n) context.Scheme.Raw[31 + size_t(n)] = uint8_t(0x01 + n);
  }
  void TearDown() override {
    session.reset();
    BbsJobTest::TearDown();
  }

  void WriteAreas(const std::vector<AreaRecord>& areas) { WriteAreaFile(bbs, areas); }
  std::vector<AreaRecord> Areas() const { return ReadAreaFile(bbs); }
  std::vector<CompanionRecord> Companions() const { return ReadCompanionFile(bbs); }
  SettingsRecord TwitsDat() const { return ReadSettingsFile(bbs); }
  // Every entry of TWITS.DAT's settings table free again (the log stays on).
  void ClearAreaTable() {
    for (int k = 0; k < SettingsRecord::kAreas; ++k) settings->Record().SetArea(k, AreaSettings{});
    settings->Save();
  }
  std::vector<std::string> LogLines() const;
  // The log without the "! HH:MM:SS " in front of each line.
  std::vector<std::string> LogTexts() const;

  // The editor as after its entry: TARNBEK.DAT built, the frame and the
  // first page on screen, the list position at the top.
  EditorSession& OpenSession();
  // Runs the list screen on the keys, then Escape.
  void RunList(std::string_view keys = "");
  void Ext(uint8_t scan) { Keys().PushExtended(scan); }
  void Esc() { Keys().Push("\x1B"); }
  // The whole editor from the menu on the keys pushed so far.
  void RunEditor() { RunMessageAreaEditor(context); }

  // The list row of screen line `line` (1..17): tag column and number.
  std::string RowNumber(int line) const;
  bool Highlighted(int line) const;
  // The screen as last shown, at the last key wait or pause.
  std::string ShownText(int row, int from, int to) const {
    const VideoMemory& shown = dynamic_cast<MemoryDisplay&>(ThePlatform().Screen()).Shown;
    std::string text;
    for (int column = from; column <= to; ++column) text += char(shown.At(column, row).Ch);
    return text;
  }

  std::optional<EditorSession> session;
};
