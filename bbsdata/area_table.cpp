/*
 * Finds area settings by file name but writes them by position in the table. The two searches only
 * read the record they are given. The three functions taking a SettingsFile reload it, change its
 * record in memory and then save, in that order.
 */
#include "bbsdata/area_table.h"

AreaSettings LookUpAreaSettings(const SettingsRecord& settings, std::string_view fileName) {
  AreaSettings found{std::string(fileName), 1, 0};
  if (fileName.empty()) return found;
  for (int k = 0; k < SettingsRecord::kAreas; ++k) {
    AreaSettings entry = settings.Area(k);
    // The loop runs on after a match: if entries 3 and 7 share the name, entry 7 is returned.
    if (entry.FileName == fileName) found = entry;
  }
  return found;
}

bool TwitScanWanted(const SettingsRecord& settings, std::string_view fileName) {
  if (fileName.empty()) return false;
  for (int k = 0; k < SettingsRecord::kAreas; ++k) {
    AreaSettings entry = settings.Area(k);
    // One nonzero duplicate is enough: entry 3 with 1 and entry 7 with 0 give true here, though
    // LookUpAreaSettings returns 0.
    if (entry.FileName == fileName && entry.ScanForTwits != 0) return true;
  }
  return false;
}

void SetAreaTableByPosition(SettingsRecord& settings, std::span<const CompanionRecord> areas) {
  for (int k = 0; k < SettingsRecord::kAreas; ++k) {
    if (size_t(k) < areas.size()) {
      const CompanionRecord& area = areas[size_t(k)];
      settings.SetArea(k, {area.FileName().Bytes(), area.ScanForTwits(), area.DaysToDelete()});
    } else {
      settings.SetArea(k, AreaSettings{});
    }
  }
}

void SaveAreaTable(SettingsFile& settings, std::span<const CompanionRecord> areas) {
  settings.Reload();
  SetAreaTableByPosition(settings.Record(), areas);
  settings.Save();
}

void SaveAreaTableEntry(SettingsFile& settings, int k, const CompanionRecord& area) {
  if (k < 0 || k >= SettingsRecord::kAreas) return;
  settings.Reload();
  settings.Record().SetArea(k, {area.FileName().Bytes(), area.ScanForTwits(), area.DaysToDelete()});
  settings.Save();
}

void RenameAreaTableEntry(SettingsFile& settings, int k, std::string_view fileName) {
  if (k < 0 || k >= SettingsRecord::kAreas) return;
  settings.Reload();
  // Read after the reload, so the two values carried over are the current ones.
  AreaSettings entry = settings.Record().Area(k);
  entry.FileName = std::string(fileName);
  settings.Record().SetArea(k, entry);
  settings.Save();
}
