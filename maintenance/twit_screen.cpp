#include "maintenance/twit_screen.h"

#include <string>

#include "console/crt.h"
#include "console/frames.h"
#include "console/pipe_output.h"
#include "console/text_helpers.h"
#include "maintenance/job_screen.h"

void DrawTwitFilterScreen(bool shareLoaded, Stopwatch& watch) {
  DrawStandardFrame("Processing Area", 3, 7, 44, 9, true);
  DrawStandardFrame("File", 49, 7, 76, 9, true);
  DrawStandardFrame("Last Twit Found", 3, 12, 44, 14, true);
  DrawStandardFrame("Percent Completed", 3, 17, 44, 21, true);
  DrawStandardFrame("Statistics", 49, 12, 76, 19, true);
  WritePipedAt(51, 8, "|03No Files To Process");
  WritePipedAt(5, 13, "|03No Twits Found");
  WritePipedAt(5, TwitScreen::kTotalBarRow, EmptyProgressBarText(ProgressBarSize::Cells25));
  WritePipedAt(32, TwitScreen::kTotalBarRow, "|03Total Areas");
  WritePipedAt(5, 19, ProgressScaleText(ProgressBarSize::Cells25));
  WritePipedAt(5, TwitScreen::kAreaBarRow, EmptyProgressBarText(ProgressBarSize::Cells25));
  WritePipedAt(32, TwitScreen::kAreaBarRow, "|03This Area");
  WritePipedAt(51, 14, "Areas       : ");
  WritePiped("|120");
  WritePipedAt(51, 15, "|03Total Del'd : ");
  WritePiped("|120");
  WritePipedAt(51, 16, "|03Time Taken  : ");
  WritePiped("|1200:00:00");
  StartStopwatch(watch, TimeOfDayOf(Now()));
  WritePipedAt(51, 17, "|03SHARE.EXE   : [ ] ON");
  WritePipedAt(65, 18, "[ ] OFF");
  WritePipedAt(66, shareLoaded ? 17 : 18, "|12\xFE");
}

void ShowTimeTaken(Stopwatch& watch) {
  ReadStopwatch(watch, TimeOfDayOf(Now()));
  PutStatusText(65, 16, ClockText(watch.Elapsed), 12);
}

void ShowAreaName(std::string_view description, int colour) {
  SetColours(1, colour);
  GotoXY(5, 8);
  WriteData(PadText(StripCodes(description), 40, ' ', 'R'));
  // Every name goes to the same place; the line end gives each area its own
  // line in the headless transcript and leaves the screen as it is.
  WriteLineEnd();
}

void ShowFileLabel(std::string_view label, std::string_view fileName) {
  SetBackground(1);
  PutStatusText(51, 8, PadText("..." + std::string(label) + std::string(fileName), 24, ' ', 'R'),
                3);
}

void ShowAreasDone(int16_t areasDone, int blanks) {
  SetBackground(1);
  PutStatusText(65, 14, std::string(size_t(blanks), ' '), 12);
  PutStatusText(65, 14, std::to_string(areasDone), 12);
}

void ShowRemoval(std::string_view twitName, int16_t twitCount, int16_t removedTotal) {
  // The field is cleared in screen memory, so the transcript line of a
  // removal holds the name alone.
  SetColours(1, 11);
  PutStatusText(5, 13, std::string(39, ' '), 11);
  GotoXY(5, 13);
  WritePipedData(std::string(twitName) + "(");
  WritePiped("|12" + std::to_string(twitCount));
  WritePiped("|11)");
  SetBackground(1);
  PutStatusText(65, 15, "     ", 12);
  PutStatusText(65, 15, std::to_string(removedTotal), 12);
}

void ShowTwitTotals(const SettingsRecord& settings) {
  DrawStandardFrame("Twit Totals", 16, 9, 58, 20, true);
  for (int slot = 0; slot < SettingsRecord::kTwits; ++slot) {
    GotoXY(18, 10 + slot);
    const std::string name = settings.TwitName(slot);
    if (name.empty()) {
      WritePiped("|03UNUSED");
      continue;
    }
    WritePipedData("|03" + name + "(");
    WritePiped("|12" + std::to_string(settings.TwitCount(slot)));
    WritePiped("|03)");
  }
}
