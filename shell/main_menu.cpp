/*
 * Builds the main menu from one table and runs the job behind each hot key. The bar menu hands
 * every key to a callback, which looks it up, runs the job, redraws the screen and moves the bar.
 * The bar position is an index into the table, so the entries must be added in table order.
 */
#include "shell/main_menu.h"

#include <array>
#include <optional>
#include <string_view>

#include "areaeditor/editor_entry.h"
#include "bbsdata/area_record.h"
#include "console/crt.h"
#include "console/frames.h"
#include "console/menu_table.h"
#include "console/program_exit.h"
#include "maintenance/twit_list_editor.h"
#include "posting/area_listing.h"
#include "shell/backdrop.h"
#include "shell/help_screen.h"
#include "shell/logging_levels.h"
#include "shell/menu_prompts.h"
#include "shell/multitasker.h"

namespace {

struct MenuEntry {
  char HotKey;
  std::string_view Text;
  uint16_t Row;
};

// Rows 13, 14 and 17 stay empty between the groups.
constexpr std::array<MenuEntry, 8> kEntries = {{
    {'1', "Edit Twit Listing", 8},
    {'2', "Multiple Message Base Editor", 9},
    {'3', "Import AREAS.BBS File", 10},
    {'4', "Make Message Areas Listing", 11},
    {'5', "Automatically Post Text File", 12},
    {'L', "Logging Levels", 15},
    {'C', "Command-Line Parameters", 16},
    {'Q', "Quit; Exit Program", 18},
}};
// A bar of 38 columns starting at 37 ends at column 74, inside the frame's sides at 36 and 76.
constexpr uint16_t kEntryColumn = 37, kBarWidth = 38;

void DrawMenuBackground(const Bbs& bbs) {
  CursorHidden();
  ShowBackdrop();
  DrawMultitaskingPanel(bbs.ShareLoaded);
  DrawStandardFrame("Menu Operations", {36, 7, 76, 19});
  // This runs again after every job, so the old items are cleared before the eight are added anew.
  ClearMenu();
  for (const MenuEntry& entry : kEntries) {
    AddMenuItem(entry.HotKey, entry.Text, kBarWidth, kEntryColumn, entry.Row);
  }
}

// The entry with this hot key, or nothing for a key no entry has.
std::optional<size_t> EntryFor(uint8_t key) {
  // The result is a table index, not the digit on the key: '3' gives 2 and 'L' gives 5.
  for (size_t i = 0; i < kEntries.size(); ++i) {
    if (uint8_t(kEntries[i].HotKey) == key) return i;
  }
  return std::nullopt;
}

void RunAreaListingEntry(Bbs& bbs) {
  if (RunAreaListing(bbs) == AreaListingOutcome::AreaFileMissing) {
    bbs.AreaFileMissing();
  }
}

// Q has a table entry but no case, so it starts no job here.
void RunEntry(Bbs& bbs, char hotKey) {
  switch (hotKey) {
    case '1':
      RunTwitListEditor(bbs);
      break;
    case '2':
      RunMessageAreaEditor(bbs);
      // The redraw that follows needs the whole screen, not a window the editor may have set.
      ResetWindow();
      break;
    case '3':
      RunImportPrompt(bbs);
      break;
    case '4':
      RunAreaListingEntry(bbs);
      break;
    case '5':
      RunAutoPostPrompts(bbs);
      break;
    case 'L':
      RunLoggingLevels(bbs);
      break;
    case 'C':
      ShowHelpScreen();
      break;
    default:
      break;
  }
}

}  // namespace

void DrawMainMenu(const Bbs& bbs) {
  ClearScreen();
  DrawMenuBackground(bbs);
}

void RunMainMenu(Bbs& bbs) {
  DrawMainMenu(bbs);
  BarMenuSteps steps;
  steps.BeforeBar = [] { ResetWindow(); };
  // Discarding keys here also takes the one ShowHelpScreen leaves waiting, which could otherwise
  // be read as a menu choice.
  steps.BeforeKey = [] {
    SetBackground(0);
    GotoXY(1, 22);
    DiscardKeys();
  };
  RunBarMenu(
      0,
      [&bbs](uint8_t key, size_t& current) {
        std::optional<size_t> entry = EntryFor(key);
        if (!entry) return;
        // Must come before the job and before current changes, while current still names the entry
        // under the bar.
        DrawItemNormal(current);
        RunEntry(bbs, kEntries[*entry].HotKey);
        // The auto-post screen is painted over directly; every other job's
        // screen is cleared first.
        if (key == '5') {
          DrawMenuBackground(bbs);
        } else {
          DrawMainMenu(bbs);
        }
        current = *entry;
      },
      steps);
}
