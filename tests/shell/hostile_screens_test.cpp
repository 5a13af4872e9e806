// The logging-levels screen shows the log file name from TWITS.DAT against
// the table of hostile values: as glyphs at the end of its line, and Enter
// in its line editor keeps every byte.
#include "menu_fixture.h"
#include "shell/logging_levels.h"
#include "support/hostile_text.h"

namespace {

class HostileLogName : public MenuTest {};

TEST_F(HostileLogName, ShownAsGlyphsAndKeptByEnter) {
  for (const HostileValue& value : HostileValues()) {
    settings->Record().SetLogFileName(value.Bytes);
    Keys().Push("6\r\r");
    RunLoggingLevels(context);
    ExpectShownAt(58 - int(value.Bytes.size()), 16, value, Shown::CodesObeyed);
    EXPECT_EQ(ScreenText(17, 23, 45), "(<CR> Or \"Esc\" To Quit)") << value.What;
    EXPECT_EQ(settings->Record().LogFileName(), value.Bytes) << value.What;
  }
}

}  // namespace
