#include "maintenance/twit_list_editor.h"

#include <string>

#include "console/crt.h"
#include "console/frames.h"
#include "console/line_editor.h"
#include "console/menu_table.h"

namespace {

constexpr uint8_t kShade = 0xB0;

void DrawTwitList(const SettingsRecord& settings) {
  ClearMenu();
  DrawStandardFrame("Twit Listing", {21, 9, 61, 21});
  for (int slot = 0; slot < SettingsRecord::kTwits; ++slot) {
    AddMenuItem(char('0' + slot), settings.TwitName(slot), 38, 22, uint16_t(10 + slot));
  }
  AddMenuItem('Q', "Quit; Return to Main Menu", 38, 22, 20);
}

// The slot's new name: capitals, at most 36 characters, the rest of its 37
// bytes blanks so that no trace of a longer old name stays in the file.
void EditSlot(SettingsFile& settings, int slot) {
  SettingsRecord& record = settings.Record();
  SetColours(1, 3);
  CursorNormal();
  std::string name = EditLine(record.TwitName(slot), int(SettingsRecord::kMaxTwitName), 25,
                              10 + slot, 1, 3, kShade, true);
  CursorHidden();
  record.SetTwitName(slot, std::string(SettingsRecord::kMaxTwitName, ' '));
  record.SetTwitName(slot, name);
  settings.Save();
  DrawTwitList(record);
}

}  // namespace

void RunTwitListEditor(Bbs& bbs) {
  SettingsFile& settings = bbs.Settings();
  settings.Reload();
  DrawTwitList(settings.Record());
  RunBarMenu(0, [&settings](uint8_t key, size_t& current) {
    if (key < '0' || key > '9') return;
    DrawItemNormal(current);
    current = size_t(key - '0');
    EditSlot(settings, int(current));
  });
  settings.Save();
  GotoXY(1, 24);
}
