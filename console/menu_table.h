// The one menu table shared by the menus that show a movable highlight bar
// (the main menu and the twit list). It is filled anew each time a menu
// screen is drawn.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/bbs_text.h"

struct MenuItem {
  char HotKey = ' ';
  std::string Text;
  uint16_t Width = 0;  // the bar covers Width + 1 columns from Column
  uint16_t Column = 0;
  uint16_t Row = 0;
};

struct MenuTable {
  static constexpr size_t kMaxItems = 26;
  std::array<MenuItem, kMaxItems> Items;
  size_t Count = 0;
};

MenuTable& TheMenuTable();
void ClearMenu();
// Stores the item as the next entry (ignored once the table is full) and
// draws it normally.
void AddMenuItem(char hotKey, std::string_view text, uint16_t width, uint16_t column, uint16_t row);
// An item whose text comes from the BBS's files (a twit name): every byte
// shows as its glyph, as the highlight bar shows it.
void AddMenuItem(char hotKey, const BbsText& text, uint16_t width, uint16_t column, uint16_t row);
void DrawItemNormal(size_t index);
void DrawItemHighlighted(size_t index);

enum class MenuMove { None, Previous, Next };
// What an extended key does to the highlight: Up and Left go back, Down and
// Right forward; the others nothing.
MenuMove MenuMoveFor(uint8_t scanCode);
// The index after a move, wrapping from the first to the last and back.
size_t MoveHighlight(size_t index, MenuMove move, size_t count);
