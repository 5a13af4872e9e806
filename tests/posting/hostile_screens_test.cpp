// The activity bulletin's screen shows each area's name from MBASES.DAT
// against the table of hostile values: as glyphs on its own screen line,
// and in the headless transcript as one line, never split by a CR or LF.
#include "console/platform/cp437.h"
#include "console/platform/display.h"
#include "posting/activity_bulletin.h"
#include "support/bbs_job_test.h"
#include "support/hostile_text.h"
#include "support/temp_bbs_bases.h"

namespace {

class HostileBulletinScreen : public BbsJobTest {};

TEST_F(HostileBulletinScreen, AreaNamesShowAsGlyphsOnTheirLines) {
  for (const HostileValue& value : HostileValues()) {
    WriteTestAreaFile(bbs, {LocalArea("First", "ONE"), LocalArea(value.Bytes, "TWO"),
                            LocalArea(value.Bytes, "THREE"), LocalArea("Last", "FOUR")});
    for (const char* base : {"ONE", "TWO", "THREE", "FOUR"}) WriteHeaderFile(bbs, base, {});
    MemoryDisplay& display = dynamic_cast<MemoryDisplay&>(ThePlatform().Screen());
    display.Lines.clear();
    ResetWindow();
    ClearScreen();
    SetWindow(18, 9, 60, 20);
    WriteActivityBulletin(context, "BULL.TXT");
    ResetWindow();

    // Records 0 and 1 share the first line; each later one has its own.
    const std::string shown = ShownForm(value.Bytes, Shown::CodesStripped);
    ExpectShownAt(18, 9, {value.What, "First" + value.Bytes}, Shown::CodesStripped);
    ExpectShownAt(18, 10, value, Shown::CodesStripped);
    EXPECT_EQ(ScreenText(11, 18, 21), "Last") << value.What;
    // The transcript flushes its last line at the next line or the end.
    display.Close(ThePlatform().Video());
    EXPECT_EQ(display.Lines,
              (std::vector<std::string>{Cp437ToUtf8("First" + shown), Cp437ToUtf8(shown), "Last"}))
        << value.What;
  }
}

}  // namespace
