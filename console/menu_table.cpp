/*
 * Keeps the items of the current menu in one shared table, draws them and runs the highlight bar
 * over them. A screen calls ClearMenu, then AddMenuItem for each entry, then RunBarMenu. The loop
 * redraws items from the table alone, so their stored place and width must match what is on the
 * screen.
 */
#include "console/menu_table.h"

#include "console/crt.h"
#include "console/keys.h"
#include "console/pipe_output.h"
#include "console/platform/keyboard.h"

MenuTable& TheMenuTable() {
  static MenuTable table;
  return table;
}

void ClearMenu() {
  // Old entries stay in the array until they are overwritten; the draw functions pass over them
  // because their index is not below Count.
  TheMenuTable().Count = 0;
}

void AddMenuItem(char hotKey, std::string_view text, uint16_t width, uint16_t column,
                 uint16_t row) {
  MenuTable& menu = TheMenuTable();
  if (menu.Count >= MenuTable::kMaxItems) return;
  menu.Items[menu.Count++] = {hotKey, std::string(text), width, column, row};
  GotoXY(column, row);
  WritePiped(std::string("|17|11 ") + hotKey + " ");
  WritePipedLine("|03" + std::string(text));
}

void AddMenuItem(char hotKey, const BbsText& text, uint16_t width, uint16_t column, uint16_t row) {
  MenuTable& menu = TheMenuTable();
  if (menu.Count >= MenuTable::kMaxItems) return;
  menu.Items[menu.Count++] = {hotKey, text.Bytes(), width, column, row};
  GotoXY(column, row);
  WritePiped(std::string("|17|11 ") + hotKey + " |03");
  WriteData(text);
  WriteLineEnd();
}

namespace {

// Draws the item's cells: " key " then the text, then blanks to the bar's end.
void DrawItem(size_t index, uint8_t keyAttr, uint8_t textAttr) {
  const MenuItem& item = TheMenuTable().Items[index];
  int column = item.Column;
  // Column 10 with Width 20 ends at column 30, which makes 21 cells. Longer text is cut there by
  // put.
  const int end = item.Column + item.Width;  // last cell of the bar
  auto put = [&](uint8_t ch, uint8_t attr) {
    if (column <= end) PutCell(column++, item.Row, ch, attr);
  };
  put(' ', keyAttr);
  put(uint8_t(item.HotKey), keyAttr);
  put(' ', keyAttr);
  for (unsigned char ch : item.Text) put(ch, textAttr);
  while (column <= end) put(' ', textAttr);
}

}  // namespace

void DrawItemNormal(size_t index) {
  if (index >= TheMenuTable().Count) return;
  // 0x1B is colour 11 on 1 and 0x13 is 3 on 1, the same as |17|11 and |03 in AddMenuItem, so an
  // item the bar has left looks as it did at first.
  DrawItem(index, 0x1B, 0x13);
  SetColours(1, 3);
}

void DrawItemHighlighted(size_t index) {
  if (index >= TheMenuTable().Count) return;
  DrawItem(index, 0x3A, 0x31);
  SetBackground(0);
}

MenuMove MenuMoveFor(uint8_t scanCode) {
  switch (scanCode) {
    case ScanCode::kUp:
    case ScanCode::kLeft:
      return MenuMove::Previous;
    case ScanCode::kDown:
    case ScanCode::kRight:
      return MenuMove::Next;
    default:
      return MenuMove::None;
  }
}

size_t MoveHighlight(size_t index, MenuMove move, size_t count) {
  // Without this, Previous on an empty menu would compute 0 - 1 and wrap to a huge index.
  if (count == 0) return 0;
  if (move == MenuMove::Previous) return index == 0 ? count - 1 : index - 1;
  if (move == MenuMove::Next) return index + 1 >= count ? 0 : index + 1;
  return index;
}

void RunBarMenu(size_t current, const std::function<void(uint8_t key, size_t& current)>& chosen,
                const BarMenuSteps& steps) {
  for (;;) {
    if (steps.BeforeBar) steps.BeforeBar();
    DrawItemHighlighted(current);
    if (steps.BeforeKey) steps.BeforeKey();
    WaitKey();
    uint8_t key = ReadKeyUpper();
    // Swapped before the tests below, so Enter on an item with hot key Q ends the menu just as
    // typing Q does.
    if (key == KeyCode::kEnter) key = uint8_t(TheMenuTable().Items[current].HotKey);
    if (key == 0) {
      MenuMove move = MenuMoveFor(ReadKey());
      if (move != MenuMove::None) {
        // The old item must be redrawn before current changes; the new one is highlighted at the
        // top of the next turn.
        DrawItemNormal(current);
        current = MoveHighlight(current, move, TheMenuTable().Count);
      }
      DiscardKeys();
      continue;
    }
    if (key == 'Q' || key == KeyCode::kEscape) return;
    chosen(key, current);
  }
}
