#include "areaeditor/area_rows.h"

#include <string>

#include "areaeditor/editor_text.h"
#include "console/crt.h"
#include "console/frames.h"
#include "console/pipe_output.h"
#include "console/text_helpers.h"

namespace {
// List columns of the row's parts.
constexpr int kAcsColumn = 51, kScanColumn = 64, kDaysColumn = 73;

// Writes the days in full. A value of six characters ("-32768") reaches the
// window's last column, where teletype output would wrap or scroll; that
// cell is written in place instead.
void WriteDays(int16_t days) {
  for (char ch : std::to_string(days)) {
    if (WhereX() < ListWindow::kRight) {
      WriteChar(uint8_t(ch));
    } else {
      PutCell(WhereX(), WhereY(), uint8_t(ch), TextAttr());
    }
  }
}

// Blanks from the cursor up to the row's end column; a part that already
// reaches past it is left as it is.
void BlankThroughListColumn(int listColumn) {
  int row = WhereY();
  while (WhereY() == row && WhereX() <= ListWindow::Column(listColumn)) WriteChar(' ');
}

void BlankToListColumn(int listColumn) {
  BlankTo(ListWindow::Column(listColumn));
}
}  // namespace

void SetListWindow() {
  SetWindow(ListWindow::kLeft, ListWindow::kTop, ListWindow::kRight, ListWindow::kBottom);
}

void DrawEditorFrame() {
  ResetWindow();
  DrawStandardFrame("Multiple Message Base Editor", {1, 6, 80, 24}, Shadow::None);
  GotoXY(80, 7);
  WritePiped("|17|14\x1E");
  GotoXY(80, 23);
  WritePiped("|17|14\x1F");
  GotoXY(3, 24);
  WritePiped("|17|14(?=Help)");
  SetListWindow();
  ClearScreen();
}

void PlaceOnLine(int line) {
  GotoXY(ListWindow::Column(1), ListWindow::Row(line));
}

void DrawRow(EditorSession& session, int k, int background) {
  if (k < 0 || size_t(k) >= session.Rows.Size()) return;
  const RowEntry& row = session.Rows[size_t(k)];
  const CompanionRecord area = session.Companions.Read(uint32_t(k));
  GotoXY(ListWindow::Column(row.StartColumn), WhereY());
  SetBackground(background);
  WritePiped(IsTagged(area) ? "|14\xFE" : "|15 ");
  WriteText(NumToText(k + 1, 5, ' ', 'R'));
  WriteData(row.Description);
  BlankToListColumn(kAcsColumn);
  WriteData(row.Acs);
  BlankToListColumn(kScanColumn);
  WriteText(YesNoText(row.ScanForTwits));
  BlankToListColumn(kDaysColumn);
  WriteDays(row.DaysToDelete);
  BlankThroughListColumn(row.EndColumn);
}

void RedrawRows(EditorSession& session, bool clearFirst) {
  const ListPosition& list = session.List;
  SetBackground(1);
  if (clearFirst) ClearScreen();
  PlaceOnLine(1);
  for (int k = list.First; k <= list.Last; ++k) {
    DrawRow(session, k, 1);
    if (k != list.Last) WriteLineEnd();
  }
  PlaceOnLine(list.Line);
}
