#include "shell/logging_levels.h"

#include <array>
#include <string>
#include <string_view>

#include "console/crt.h"
#include "console/frames.h"
#include "console/keys.h"
#include "console/line_editor.h"
#include "console/pipe_output.h"
#include "posting/protected_output.h"

namespace {

// The toggles in SettingsRecord order (its LogToggle index), one row each.
constexpr std::array<std::string_view, 5> kToggleLabels = {
    "|111. |03(~) Log Twit Filter", "|112. |03(!) Log Areas Editor",
    "|113. |03(@) Log Message Deleting", "|114. |03(#) Log AREAS.BBS Import",
    "|115. |03(%) Log Auto-Posting"};
constexpr uint8_t kShade = 0xB0;

void DrawLoggingLevels(const SettingsRecord& settings) {
  CursorHidden();
  DrawStandardFrame("Set Logging Levels", {21, 10, 59, 17});
  WritePipedAt(23, 17, "|17|14(<CR> Or \"Esc\" To Quit)");
  for (int i = 0; i < int(kToggleLabels.size()); ++i) {
    WritePipedAt(23, 11 + i, kToggleLabels[size_t(i)]);
    WritePipedAt(55, 11 + i, settings.LogToggle(i) != 0 ? "|11Yes" : "|11No ");
    WriteLineEnd();
  }
  WritePipedAt(23, 16, "|116. |03Log File Name");
  const BbsText name = settings.LogFileName();
  GotoXY(58 - int(name.size()), 16);
  WritePiped("|11");
  WritePipedData(name);  // TWITS.DAT data: glyphs, never controls
  WriteLineEnd();
}

// A name that would make the log grow inside a file of the BBS is refused
// with a notice, and the old name stays. True when the notice was shown.
bool EditLogFileName(const Bbs& bbs, SettingsRecord& settings) {
  std::string name = EditLine(settings.LogFileName(), int(SettingsRecord::kMaxLogFileName), 46, 16,
                              1, 15, kShade, true);
  if (name.empty() || name == settings.LogFileName() || MayUseAsLog(bbs, name)) {
    settings.SetLogFileName(name);
    return false;
  }
  return true;
}

// The screen under the logging levels (the main menu), put back before the
// screen is drawn again after a notice that reached beyond its frame.
class ScreenUnder {
 public:
  ScreenUnder() {
    for (int row = 1; row <= kScreenRows; ++row) {
      for (int column = 1; column <= kScreenColumns; ++column)
        cells_[Index(column, row)] = CellAt(column, row);
    }
  }
  void Restore() const {
    for (int row = 1; row <= kScreenRows; ++row) {
      for (int column = 1; column <= kScreenColumns; ++column) {
        const Cell cell = cells_[Index(column, row)];
        PutCell(column, row, cell.Ch, cell.Attr);
      }
    }
    TakeScreenAsTold();  // seen before: a headless transcript does not tell it again
  }

 private:
  static size_t Index(int column, int row) {
    return size_t(row - 1) * kScreenColumns + size_t(column - 1);
  }
  std::array<Cell, kScreenCells> cells_;
};

}  // namespace

void RunLoggingLevels(Bbs& bbs) {
  SettingsFile& file = bbs.Settings();
  SettingsRecord& settings = file.Record();
  const ScreenUnder under;
  bool noticeShown = false;
  for (;;) {
    if (noticeShown) under.Restore();
    DrawLoggingLevels(settings);
    DiscardKeys();
    WaitKey();
    uint8_t key = ReadKeyUpper();
    if (key >= '1' && key <= '5') {
      int toggle = key - '1';
      settings.SetLogToggle(toggle, settings.LogToggle(toggle) != 0 ? 0 : 1);
    } else if (key == '6') {
      noticeShown = EditLogFileName(bbs, settings);
    }
    file.Save();
    if (key == KeyCode::kEnter || key == KeyCode::kEscape) return;
  }
}
