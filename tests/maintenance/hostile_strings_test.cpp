// Hostile area names in the nightly jobs: a description holding CR, LF,
// bell and an escape sequence is shown as glyphs on its own screen line and
// logged as one line with blanks for the control bytes.
#include <string>

#include "console/text_helpers.h"
#include "maintenance/delete_old_messages.h"
#include "nightly_fixture.h"

namespace {

using namespace std::string_literals;

const std::string kHostileName = "Evil\r\n\x07\x1b[2J\0\xe9"s;

class HostileAreaNames : public NightlyJobTest {};

}  // namespace

TEST_F(HostileAreaNames, DeletionShowsGlyphsAndLogsOneLinePerArea) {
  WriteTestAreas(bbs, {LocalArea(kHostileName, "EVIL", 0), LocalArea("Next", "NEXT", 0)});
  ProcessingAreasWindow();
  DeleteOldMessages(context);

  // The name stays on its row: CR LF did not move the cursor, the bell
  // did not ring, and the next area is on the next row.
  EXPECT_EQ(ScreenText(7, 3, 14 + int(kHostileName.size())), "Processing: " + kHostileName);
  EXPECT_EQ(ScreenText(8, 3, 18), "Processing: Next");
  EXPECT_EQ(dynamic_cast<MemoryDisplay&>(ThePlatform().Screen()).Beeps, 0);

  const std::string blanked = "Evil    [2J \xe9";
  const std::vector<std::string> log = LogLines(bbs);
  ASSERT_GE(log.size(), 3u);
  EXPECT_EQ(log[1], Logged('@', PadText(blanked, 45, '.', 'R') + " Not Being Processed"));
  EXPECT_EQ(log[2], Logged('@', PadText("Next", 45, '.', 'R') + " Not Being Processed"));
}
