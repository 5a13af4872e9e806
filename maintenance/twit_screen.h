// The twit filter's progress screen: where the area, the file, the last
// twit found, the two bars and the statistics stand, and the closing
// "Twit Totals" window.
#pragma once

#include <cstdint>
#include <string_view>

#include "bbsdata/settings_record.h"
#include "console/stopwatch.h"

namespace TwitScreen {
constexpr int kTotalBarRow = 18, kAreaBarRow = 20;
}

// The five windows with their first contents; starts the stopwatch when
// "00:00:00" is shown.
void DrawTwitFilterScreen(bool shareLoaded, Stopwatch& watch);
// Reads the stopwatch and shows the time taken at 65,16.
void ShowTimeTaken(Stopwatch& watch);
// The area name at 5,8: stripped of codes, 40 characters, on blue.
void ShowAreaName(const BbsText& description, int colour);
// "..." + label + file name, 24 characters, at 51,8.
void ShowFileLabel(std::string_view label, std::string_view fileName);
// The areas done at 65,14 after `blanks` blanks.
void ShowAreasDone(uint64_t areasDone, int blanks);
// The twit of the last removal at 5,13 and the removed total at 65,15.
void ShowRemoval(const BbsText& twitName, int16_t twitCount, uint64_t removedTotal);
// The "Twit Totals" window: each slot's name and count, or "UNUSED".
void ShowTwitTotals(const SettingsRecord& settings);
