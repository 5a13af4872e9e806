// The AreaTable of TWITS.DAT is the lasting home of each area's "Scan For
// Twits" and "Days To Delete Msgs", keyed by the area's file name: TARNBEK.DAT
// is rebuilt now and then and takes both values back from here, so the
// settings follow an area even when MBASES.DAT was reordered by another tool.
#pragma once

#include <span>
#include <string_view>

#include "bbsdata/companion_record.h"
#include "bbsdata/settings_record.h"

// The settings of the area with this file name: the last non-empty entry
// whose name equals it exactly (case counts). No entry gives Yes / 0.
AreaSettings LookUpAreaSettings(const SettingsRecord& settings, std::string_view fileName);

// The twit-scan test: some entry has the area's file name and a nonzero
// ScanForTwits.
bool TwitScanWanted(const SettingsRecord& settings, std::string_view fileName);

// The editor's save rule: entry k describes companion record k, and the
// entries after the last record are free (empty name, Yes, 0). Areas past
// the 1024th have no entry.
void SetAreaTableByPosition(SettingsRecord& settings, std::span<const CompanionRecord> areas);
// The same on TWITS.DAT: reload, rewrite the table, save.
void SaveAreaTable(SettingsFile& settings, std::span<const CompanionRecord> areas);

// One area's two settings changed in the editor: reload, give entry k
// (area number - 1) the area's file name, "Scan For Twits" and "Days To
// Delete Msgs", and save, so TWITS.DAT agrees with TARNBEK.DAT at once and
// a run stopped before the editor is left loses nothing.
void SaveAreaTableEntry(SettingsFile& settings, int k, const CompanionRecord& area);

// An area's file name changed in the single-area editor: reload, give entry
// k (area number - 1) the new name, keeping its two values, and save, so the
// area keeps its settings under the new name.
void RenameAreaTableEntry(SettingsFile& settings, int k, std::string_view fileName);
