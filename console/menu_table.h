// The one menu table shared by the menus that show a movable highlight bar
// (the main menu and the twit list). It is filled anew each time a menu
// screen is drawn.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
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

// What a menu does around its bar each time it waits for a key.
struct BarMenuSteps {
  std::function<void()> BeforeBar;  // before the bar is drawn
  std::function<void()> BeforeKey;  // after the bar is drawn, before the wait
};
// The key loop of a menu drawn into the table, its bar starting on item
// `current`. The arrows move the bar over the table's items (wrapping) and
// drop the keys typed ahead; Enter takes the highlighted item's hot key; Q
// and Escape end the menu. Every other key, upper-cased, goes to `chosen`
// with the bar's item, which it may move.
void RunBarMenu(size_t current, const std::function<void(uint8_t key, size_t& current)>& chosen,
                const BarMenuSteps& steps = {});
