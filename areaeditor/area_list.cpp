/*
 * Runs the area list as a loop: highlight the current row, read one key, carry it out. The
 * handlers change the shared position in session.List and repaint what they spoiled; the highlight
 * itself is left to the next turn of the loop. Throughout, Current equals First + Line - 1, and
 * every move has to keep that true, because the row drawn and the screen line it lands on are
 * taken from separate fields. Commands that draw over the list must restore its window and rows
 * before they return.
 */
#include "areaeditor/area_list.h"

#include <algorithm>

#include "areaeditor/area_rows.h"
#include "areaeditor/delete_tagged_areas.h"
#include "areaeditor/list_commands.h"
#include "areaeditor/one_area_form.h"
#include "areaeditor/tagged_areas_form.h"
#include "console/crt.h"
#include "console/keys.h"

namespace {

constexpr int kPage = ListWindow::kLines;

void MoveUp(EditorSession& session) {
  ListPosition& list = session.List;
  if (list.Current == 0) return;
  // The row above is already on screen, so only the old row needs repainting without its
  // highlight.
  if (list.Line >= 2) {
    PlaceOnLine(list.Line);
    DrawRow(session, list.Current, 1);
    --list.Current;
    --list.Line;
    return;
  }
  // The current area is the first shown: the rows below move down a line
  // and the old current area is drawn again on line 2.
  SetBackground(1);
  --list.Current;
  list.First = list.Current;
  // With 20 areas and First = 3, moving up gives First = 2 and Last = min(18, 19) = 18. The min
  // matters when the list is shorter than a page.
  list.Last = std::min(list.First + kPage - 1, session.AreaCount - 1);
  ScrollArea(ScrollDirection::Down, 1, ListWindow::Row(2) - 1, ListWindow::Row(kPage) - 1,
             ListWindow::kLeft - 1, ListWindow::kRight - 2, 0x10);
  PlaceOnLine(2);
  DrawRow(session, list.Current + 1, 1);
  PlaceOnLine(1);
}

void MoveDown(EditorSession& session) {
  ListPosition& list = session.List;
  if (list.Current >= session.AreaCount - 1) return;
  // DrawRow writes on the cursor's line, so the cursor is placed first. It also leaves the cursor
  // on that line, from where the line break below steps to the next row.
  PlaceOnLine(list.Line);
  DrawRow(session, list.Current, 1);
  ++list.Current;
  if (list.Line == kPage) {
    ++list.First;
    ++list.Last;
  }
  // On line 17 the line break scrolls the list window up one line.
  WriteLineEnd();
  if (list.Line < kPage) ++list.Line;
}

void ExtendedKey(EditorSession& session, uint8_t scan) {
  switch (scan) {
    case ScanCode::kUp:
    case ScanCode::kLeft:
      MoveUp(session);
      break;
    case ScanCode::kDown:
    case ScanCode::kRight:
      MoveDown(session);
      break;
    case ScanCode::kPgUp:
      PageUp(session.List, session.AreaCount);
      RedrawRows(session, false);
      break;
    case ScanCode::kPgDn:
      PageDown(session.List, session.AreaCount);
      RedrawRows(session, false);
      break;
    default:
      break;
  }
  DiscardKeys();
}

// After a screen that drew over the whole editor: fresh rows and frame.
void ShowListAgain(EditorSession& session) {
  // The rows are cached texts, and the screen just left may have changed the records behind them.
  session.Rows.Rebuild(session.Companions);
  DrawEditorFrame();
  RedrawRows(session, false);
}

void RunFullScreen(EditorSession& session, void (*screen)(EditorSession&)) {
  ResetWindow();
  screen(session);
  // The screen ran with the full window; without this the clearing and row drawing below would not
  // be confined to the list.
  SetListWindow();
  RedrawRows(session, true);
}

void DeleteCommand(EditorSession& session) {
  DeleteTaggedAreas(session);
  // The deletion has already updated AreaCount. Rows and position must both follow before drawing,
  // since the old ones may point past the end of the shorter list.
  session.Rows.Rebuild(session.Companions);
  ResetListPosition(session.List, session.AreaCount);
  SetListWindow();
  RedrawRows(session, true);
}

void ModifyCommand(EditorSession& session) {
  bool tagged = AnyAreaTagged(session);
  ResetWindow();
  if (tagged) {
    RunTaggedAreasForm(session);
  } else {
    NothingTaggedNotice();
  }
  ShowListAgain(session);
}

void ViewCommand(EditorSession& session) {
  ResetWindow();
  // Current counts from 0, but the form takes the area number as shown, from 1.
  RunOneAreaForm(session, session.List.Current + 1);
  ShowListAgain(session);
}

void Command(EditorSession& session, uint8_t key) {
  switch (key) {
    case 0:
      ExtendedKey(session, ReadKey());
      break;
    case ' ':
      // No repaint here: the loop draws this row again and DrawRow reads the tag afresh. The
      // commands that set all tags affect the other rows too, so they redraw the page.
      ToggleTag(session, session.List.Current + 1);
      break;
    case '+':
      SetAllTags(session, SetTags::All);
      RedrawRows(session, true);
      break;
    case '-':
      SetAllTags(session, SetTags::None);
      RedrawRows(session, true);
      break;
    case '*':
      SetAllTags(session, SetTags::Invert);
      RedrawRows(session, true);
      break;
    case 'T':
      RunFullScreen(session, TagRange);
      break;
    case '?':
      RunFullScreen(session, [](EditorSession&) { ShowListHelp(); });
      break;
    case 'D':
      DeleteCommand(session);
      break;
    case 'M':
      ModifyCommand(session);
      break;
    case 'V':
      ViewCommand(session);
      break;
    default:
      break;
  }
}

// With no areas at all there is no current row: only the help box works,
// and Escape leaves to the save.
void EmptyListCommand(EditorSession& session, uint8_t key) {
  if (key == 0) {
    ReadKey();
    DiscardKeys();
  } else if (key == '?') {
    RunFullScreen(session, [](EditorSession&) { ShowListHelp(); });
  }
}

}  // namespace

void ResetListPosition(ListPosition& list, int areaCount) {
  list.Current = 0;
  list.First = 0;
  // With 5 areas Last is 4; with none it is -1, so a loop from First to Last draws nothing.
  list.Last = std::min(kPage - 1, areaCount - 1);
  list.Line = 1;
}

void PageUp(ListPosition& list, int areaCount) {
  // From First = 23 a page up gives 6 and keeps the cursor line. From 6 the result would be
  // negative, so the list goes to its very top, with the first area current.
  if (list.First - kPage > 0) {
    list.First -= kPage;
    list.Last -= kPage;
    list.Current -= kPage;
  } else {
    ResetListPosition(list, areaCount);
  }
}

void PageDown(ListPosition& list, int areaCount) {
  if (list.Last + kPage < areaCount) {
    list.First += kPage;
    list.Last += kPage;
    list.Current += kPage;
  } else {
    list.Last = areaCount - 1;
    list.First = std::max(0, list.Last - (kPage - 1));
    list.Current = list.Last;
    list.Line = list.Last - list.First + 1;
  }
}

void RunAreaList(EditorSession& session) {
  for (;;) {
    ListPosition& list = session.List;
    if (session.AreaCount > 0) {
      PlaceOnLine(list.Line);
      DrawRow(session, list.Current, 3);
      // DrawRow ends at the row's right side, so the cursor is put back at column 1 while waiting.
      PlaceOnLine(list.Line);
    }
    // Keys typed during the drawing are dropped, so a held arrow key does not run on after it is
    // released.
    DiscardKeys();
    uint8_t key = ReadKeyUpper();
    if (key == KeyCode::kEscape) return;
    if (session.AreaCount > 0) {
      Command(session, key);
    } else {
      EmptyListCommand(session, key);
    }
  }
}
