#include "maintenance/twit_screen.h"

#include <string>

#include "console/crt.h"
#include "console/frames.h"
#include "console/pipe_output.h"
#include "console/text_helpers.h"
#include "maintenance/job_screen.h"

void DrawTwitFilterScreen(bool shareLoaded, Stopwatch& watch) {
  DrawStandardFrame("Processing Area", {3, 7, 44, 9});
  DrawStandardFrame("File", {49, 7, 76, 9});
  DrawStandardFrame("Last Twit Found", {3, 12, 44, 14});
  DrawStandardFrame("Percent Completed", {3, 17, 44, 21});
  DrawStandardFrame("Statistics", {49, 12, 76, 19});
  // The starting values go into screen memory only: they change while the
  // job runs, and the transcript of a headless run shows the rows as they
  // stand when the job pauses at its end, not as they began.
  SetBackground(1);
  PutStatusText(51, 8, "No Files To Process", 3);
  PutStatusText(5, 13, "No Twits Found", 3);
  PutStatusText(5, TwitScreen::kTotalBarRow, std::string(25, char(0xB0)), 11);
  PutStatusText(32, TwitScreen::kTotalBarRow, "Total Areas", 3);
  PutStatusText(5, 19,
                "0%\xF9\xF9\xF9\xF9\xF9\xF9\xF9\xF9\xF9"
                "50%\xF9\xF9\xF9\xF9\xF9\xF9\xF9"
                "100%",
                15);
  PutStatusText(5, TwitScreen::kAreaBarRow, std::string(25, char(0xB0)), 11);
  PutStatusText(32, TwitScreen::kAreaBarRow, "This Area", 3);
  PutStatusText(51, 14, "Areas       : ", 3);
  PutStatusText(65, 14, "0", 12);
  PutStatusText(51, 15, "Total Del'd : ", 3);
  PutStatusText(65, 15, "0", 12);
  PutStatusText(51, 16, "Time Taken  : ", 3);
  PutStatusText(65, 16, "00:00:00", 12);
  StartStopwatch(watch, TimeOfDayOf(Now()));
  PutStatusText(51, 17, "SHARE.EXE   : [ ] ON", 3);
  PutStatusText(65, 18, "[ ] OFF", 3);
  PutStatusText(66, shareLoaded ? 17 : 18, "\xFE", 12);
}

void ShowTimeTaken(Stopwatch& watch) {
  ReadStopwatch(watch, TimeOfDayOf(Now()));
  PutStatusText(65, 16, ClockText(watch.Elapsed), 12);
}

void ShowAreaName(const BbsText& description, int colour) {
  SetColours(1, colour);
  GotoXY(5, 8);
  WriteData(PadText(StripCodes(description).Bytes(), 40, ' ', 'R'));
  // Every name goes to the same place; the line end gives each area its own
  // line in the headless transcript and leaves the screen as it is.
  WriteLineEnd();
}

void ShowFileLabel(std::string_view label, std::string_view fileName) {
  SetBackground(1);
  PutStatusText(51, 8, PadText("..." + std::string(label) + std::string(fileName), 24, ' ', 'R'),
                3);
}

void ShowAreasDone(uint64_t areasDone, int blanks) {
  SetBackground(1);
  PutStatusText(65, 14, std::string(size_t(blanks), ' '), 12);
  PutStatusText(65, 14, std::to_string(areasDone), 12);
}

void ShowRemoval(const BbsText& twitName, int16_t twitCount, uint64_t removedTotal) {
  // A status field like the counts, written straight into screen memory (so
  // every byte of the name shows as its glyph; colour codes are dropped): the
  // transcript of a headless run shows the last twit found when the job ends,
  // and keeps one line per area.
  SetBackground(1);
  PutStatusText(5, 13, std::string(39, ' '), 11);
  const std::string name = StripCodes(twitName).Bytes() + "(";
  const std::string count = std::to_string(twitCount);
  PutStatusText(5, 13, name, 11);
  PutStatusText(5 + int(name.size()), 13, count, 12);
  PutStatusText(5 + int(name.size() + count.size()), 13, ")", 11);
  PutStatusText(65, 15, "     ", 12);
  PutStatusText(65, 15, std::to_string(removedTotal), 12);
}

void ShowTwitTotals(const SettingsRecord& settings) {
  DrawStandardFrame("Twit Totals", {16, 9, 58, 20});
  for (int slot = 0; slot < SettingsRecord::kTwits; ++slot) {
    GotoXY(18, 10 + slot);
    const BbsText name = settings.TwitName(slot);
    if (name.empty()) {
      WritePiped("|03UNUSED");
      continue;
    }
    WritePiped("|03");
    WritePipedData(name);
    WritePiped("(");
    WritePiped("|12" + std::to_string(settings.TwitCount(slot)));
    WritePiped("|03)");
  }
}
