/*
 * Runs the manual viewer from first screen to last. RunTarndoc draws the frame, loads the manual
 * and gives its lines to a ManualPager, which ViewManual then drives key by key. The drawing steps
 * share the current window and text colours, so their order matters.
 */
#include "docviewer/tarndoc.h"

#include <string>

#include "console/crt.h"
#include "console/keys.h"
#include "console/pipe_output.h"
#include "console/platform/error_output.h"
#include "console/platform/keyboard.h"
#include "console/platform/program_location.h"
#include "console/platform/run_time_error.h"
#include "console/version.h"
#include "docviewer/install_layout.h"
#include "docviewer/manual_file.h"
#include "docviewer/topic_search.h"

std::string ViewerTitle() {
  return "|14Quenbrook(tm) Documentation Viewer v" + std::string(kTarndocVersion);
}

namespace {

constexpr uint8_t kLightGrey = 0x07;

// The window limits ClearScreen to these rows. It stays selected afterwards, and DrawViewerScreen
// relies on that to write the title and the key line into the row just cleared.
void ClearRows(int top, int bottom, int background) {
  SetWindow(1, top, kScreenColumns, bottom);
  SetTextAttr(kLightGrey);
  SetBackground(background);
  ClearScreen();
}

void DrawViewerScreen() {
  ResetWindow();
  SetTextAttr(kLightGrey);
  CursorHidden();
  ClearScreen();
  // The title is centred on its raw length, pipe codes included.
  ClearRows(1, 1, 1);
  const std::string title = ViewerTitle();
  GotoXY(40 - int(title.size()) / 2, 1);
  WritePiped(title);
  ClearRows(kTextTop, kTextBottom, 0);
  ClearRows(kScreenRows, kScreenRows, 1);
  SetForeground(15);
  // Bytes 18 and 19 hex are the up and down arrows in CP437.
  WriteText("       \x18,\x19,PgUp,PgDn To Scroll Text - F To Search Topics - Escape To Exit");
}

// The last words on a cleared light-grey screen, with the cursor back.
void EndWith(std::string_view text) {
  ResetWindow();
  SetTextAttr(kLightGrey);
  ClearScreen();
  WriteText(text);
  CursorNormal();
}

std::string RunTimeErrorReport(const RunTimeError& error) {
  return "Runtime error " + std::to_string(error.Number) + " at " +
         RunTimeError::ShownAddress(error.Address) + ".";
}

void Leave() {
  // Without the full window, only the text area would be cleared.
  ResetWindow();
  SetTextAttr(kLightGrey);
  CursorNormal();
  ClearScreen();
}

}  // namespace

void ViewManual(ManualPager& pager) {
  try {
    for (;;) {
      uint8_t key = ReadKeyUpper();
      if (key == KeyCode::kEscape) return;
      if (key == 'F') SearchTopics(pager);
      // Zero announces an extended key, whose scan code the next read must take at once; left
      // waiting, it would pass for a plain key.
      if (key != 0) continue;
      switch (ReadKey()) {
        case ScanCode::kUp:
          pager.LineUp();
          break;
        case ScanCode::kDown:
          pager.LineDown();
          break;
        case ScanCode::kPgUp:
          pager.PageUp();
          break;
        case ScanCode::kPgDn:
          pager.PageDown();
          break;
        default:
          break;
      }
    }
  } catch (const InputEnded&) {
    // Nobody will press Escape: leave as if they had.
  }
}

std::optional<std::string> InstalledManualPath() {
  return InstalledHostPath(kInstalledManualFromProgram);
}

void RunTarndoc(const std::optional<std::string>& installedManual) {
  DrawViewerScreen();
  // Drawing the frame left the window on the bottom row.
  ManualPager::SelectTextArea();
  FoundManual found;
  try {
    found = FindManual(installedManual);
  } catch (const RunTimeError& error) {
    EndWith(RunTimeErrorReport(error));
    return;
  }
  // An empty manual still counts as found: it shows as a blank page.
  if (!found.Lines) {
    EndWith("TARNBEK.DOC Not Found or Invalid...");
    Diagnose(ManualNotFoundLine(found));
    return;
  }
  ManualPager pager(std::move(*found.Lines));
  pager.ShowPage(0);
  ViewManual(pager);
  Leave();
}
