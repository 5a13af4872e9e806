// The maintenance screens that show names from the BBS's files, against the
// table of hostile values: the twit list menu and its line editor, the
// twit filter's area name, last twit and totals, the scan-file removal's
// area list and the deletion's area lines. Every value stands as glyphs in
// its place, the next line in its own, and the speaker stays silent.
#include "console/bbs_text.h"
#include "console/crt.h"
#include "console/stopwatch.h"
#include "maintenance/delete_old_messages.h"
#include "maintenance/scan_file_removal.h"
#include "maintenance/twit_list_editor.h"
#include "maintenance/twit_screen.h"
#include "nightly_fixture.h"
#include "support/hostile_text.h"

namespace {

class HostileMaintenanceScreens : public NightlyJobTest {};

TEST_F(HostileMaintenanceScreens, TwitListMenuAndItsEditor) {
  for (const HostileValue& value : HostileValues()) {
    settings->Record().SetTwitName(3, value.Bytes);
    settings->Save();
    Keys().Push("3\rQ");  // edit slot 3, Enter on the unchanged name
    RunTwitListEditor(context);
    ExpectShownAt(25, 13, value, Shown::Glyphs);
    EXPECT_EQ(ScreenText(14, 22, 24), " 4 ") << value.What;
    EXPECT_EQ(ScreenText(20, 22, 28), " Q Quit") << value.What;
    EXPECT_EQ(settings->Record().TwitName(3), value.Bytes) << value.What;
  }
}

TEST_F(HostileMaintenanceScreens, TwitFilterScreen) {
  for (const HostileValue& value : HostileValues()) {
    Stopwatch watch;
    DrawTwitFilterScreen(true, watch);
    ShowAreaName(BbsText(value.Bytes), 15);
    ExpectShownAt(5, 8, value, Shown::CodesStripped);
    ShowRemoval(BbsText(value.Bytes), 3, 1);
    ExpectShownAt(5, 13, {value.What, value.Bytes + "(|123|11)"}, Shown::CodesObeyed);
    EXPECT_EQ(ScreenText(14, 51, 63), "Areas       :") << value.What;

    settings->Record().SetTwitName(0, value.Bytes);
    ShowTwitTotals(settings->Record());
    ExpectShownAt(18, 10, {value.What, value.Bytes + "("}, Shown::CodesObeyed);
    EXPECT_EQ(ScreenText(11, 18, 23), "UNUSED") << value.What;
  }
}

TEST_F(HostileMaintenanceScreens, ScanFileRemovalAndDeletionLines) {
  for (const HostileValue& value : HostileValues()) {
    WriteTestAreas(bbs, {LocalArea(value.Bytes, "EVIL", 0), LocalArea("Next", "NEXT", 0)});
    ResetWindow();
    ClearScreen();
    RemoveScanFiles(context);
    ExpectShownAt(19, 9, value, Shown::CodesStripped);
    EXPECT_EQ(ScreenText(10, 19, 22), "Next") << value.What;

    ResetWindow();
    ClearScreen();
    ProcessingAreasWindow();
    DeleteOldMessages(context);
    ExpectShownAt(15, 7, value, Shown::CodesStripped);
    EXPECT_EQ(ScreenText(8, 3, 18), "Processing: Next") << value.What;
  }
}

}  // namespace
