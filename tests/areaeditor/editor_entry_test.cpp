/*
 * Drives the area editor from its start to its exit against the fixture's BBS directory, then
 * looks at what is left in the data files, the log and on the screen. A test writes the area file,
 * queues its keys and only then calls RunEditor, because the run reads the queue and ends with
 * Esc; runs that are refused at the start need no key. The progress bar test instead calls the
 * comparison step itself, so the bar is still on the screen when it is read.
 */
#include "areaeditor/editor_entry.h"
#include "bbsdata/bbs_files.h"

#include <vector>

#include "console/keys.h"
#include "console/program_exit.h"
#include "editor_fixture.h"

namespace {

using namespace ScanCode;

// The values follow i * 50 / (count - 1), rounded down, so the last index fills the bar: 20 of 40
// gives 1000 / 39 = 25, and 38 gives 48. A count of 1 would divide by zero and is expected to give
// the full 50.
TEST(ProgressBlocks, HalfThePercentage) {
  struct Case {
    int i, count, want;
  };
  for (const Case& c : {Case{0, 40, 0}, Case{1, 40, 1}, Case{20, 40, 25}, Case{38, 40, 48},
                        Case{39, 40, 50}, Case{0, 1, 50}, Case{0, 2, 0}, Case{1, 2, 50}}) {
    EXPECT_EQ(ProgressBlocks(c.i, c.count), c.want) << c.i << " of " << c.count;
  }
}

class EditorEntry : public AreaEditorTest {
 protected:
  // The 50 cells of the bar, one for each block ProgressBlocks can return.
  std::string BarRow() { return ScreenText(12, 16, 65); }
};

TEST_F(EditorEntry, ConsistencyCheckTakesSettingsByFileName) {
  std::vector<AreaRecord> areas = NumberedAreas(3);
  WriteAreas(areas);
  SettingsRecord& table = settings->Record();
  // Sits at area 1's position under another name: its 99 days must not reach AREA0, which ends
  // with the defaults 1 and 0.
  table.SetArea(0, {"OTHER", 0, 99});
  table.SetArea(5, {"AREA1", 0, 10});
  table.SetArea(9, {"AREA1", 1, 20});  // the later entry wins
  table.SetArea(12, {"area2", 0, 7});  // case counts: no match
  settings->Save();
  const std::string mbasesBefore = bbs.ReadFile("Data/Mbases.Dat");

  // The tag is written to TARNBEK.DAT at once, so the zero tags below show that leaving the editor
  // cleared it.
  Keys().Push(" ");  // tag area 1; the save clears it again
  Esc();
  RunEditor();

  std::vector<CompanionRecord> companions = Companions();
  ASSERT_EQ(companions.size(), 3u);
  for (size_t k = 0; k < 3; ++k) {
    const AreaRecord& a = areas[k];
    const CompanionRecord& c = companions[k];
    EXPECT_TRUE(std::equal(a.Raw.begin(), a.Raw.begin() + 201, c.Raw.begin())) << k;
    // A companion record leaves out bytes 201 and 202 of the area record, so the 56 bytes from 203
    // on move down to 201.
    EXPECT_TRUE(std::equal(a.Raw.begin() + 203, a.Raw.begin() + 259, c.Raw.begin() + 201)) << k;
    EXPECT_EQ(c.Tagged(), 0) << k;
  }
  EXPECT_EQ(companions[0].ScanForTwits(), 1);
  EXPECT_EQ(companions[0].DaysToDelete(), 0);
  EXPECT_EQ(companions[1].ScanForTwits(), 1);
  EXPECT_EQ(companions[1].DaysToDelete(), 20);
  EXPECT_EQ(companions[2].ScanForTwits(), 1);
  EXPECT_EQ(companions[2].DaysToDelete(), 0);

  // The save: the table by position, every later entry free.
  SettingsRecord saved = TwitsDat();
  // The table is rebuilt, not patched: OTHER gives up entry 0 to AREA0, and AREA1's settings move
  // from entry 9 to entry 1.
  for (int k = 0; k < 3; ++k) {
    AreaSettings entry = saved.Area(k);
    EXPECT_EQ(entry.FileName, "AREA" + std::to_string(k));
    EXPECT_EQ(entry.ScanForTwits, companions[size_t(k)].ScanForTwits());
    EXPECT_EQ(entry.DaysToDelete, companions[size_t(k)].DaysToDelete());
  }
  for (int k = 3; k < SettingsRecord::kAreas; ++k) {
    AreaSettings entry = saved.Area(k);
    ASSERT_TRUE(entry.FileName.empty() && entry.ScanForTwits == 1 && entry.DaysToDelete == 0) << k;
  }
  EXPECT_EQ(bbs.ReadFile("Data/Mbases.Dat"), mbasesBefore);
  EXPECT_EQ(LogTexts(), (std::vector<std::string>{"Comparing MBASES.DAT and TARNBEK.DAT",
                                                  "Saved Stored Data"}));
  EXPECT_EQ(LogLines().size(), 2u);
  EXPECT_EQ(ScreenText(10, 29, 50), "Saving Stored Data ...");
}

TEST_F(EditorEntry, ProgressBar) {
  struct Case {
    int areas;
    std::string want;
  };
  // With no areas no step is ever drawn and the bar keeps its empty pattern; a single area must
  // fill it in one step.
  const Case cases[] = {
      {0, std::string(50, char(0xB0))},
      {1, std::string(50, char(0xDB))},
      {40, std::string(50, char(0xDB))},
  };
  for (const Case& c : cases) {
    WriteAreas(NumberedAreas(c.areas));
    auto areas = context.OpenAreas();
    std::vector<AreaRecord> shown = areas->ReadAll();
    // The comparison needs the records, so it has to run before they are moved into the session.
    std::optional<CompanionFile> companions = CompareAreaFiles(context, shown);
    ASSERT_TRUE(companions.has_value());
    session.emplace(context, std::move(*areas), std::move(*companions), std::move(shown));
    EXPECT_EQ(BarRow(), c.want) << c.areas;
    // Only the foreground colour is compared, in the low four bits. ScreenAttr takes the column
    // first, ScreenText the row.
    EXPECT_EQ(ScreenAttr(16, 12) & 0x0F, c.areas ? 14 : 11) << c.areas;
    EXPECT_EQ(ScreenText(13, 16, 65),
              "0%" + std::string(21, char(0xF9)) + "50%" + std::string(20, char(0xF9)) + "100%");
    EXPECT_EQ(ScreenText(11, 15, 54), "\xB4 Comparing MBASES.DAT And TARNBEK.DAT \xC3");
    EXPECT_EQ(int(session->Companions.Count()), c.areas);
    // Drops the session, and the files moved into it, before the next case rewrites the area file.
    session.reset();
  }
}

TEST_F(EditorEntry, EmptyListOnlyHelpAndEscape) {
  WriteAreas({});
  // Each command is pushed as a key of its own and must be consumed without effect; one that
  // opened a prompt could swallow the keys after it.
  for (char key : std::string("DMVT +-*Q")) Keys().Push(std::string(1, key));
  Ext(kDown);
  Ext(kPgDn);
  Keys().Push("?x");
  Esc();
  RunEditor();
  EXPECT_EQ(Keys().Left(), 0u);
  EXPECT_EQ(bbs.ReadFile("TARNBEK.DAT"), "");
  EXPECT_EQ(bbs.ReadFile("Data/Mbases.Dat"), "");
  SettingsRecord saved = TwitsDat();
  for (int k = 0; k < SettingsRecord::kAreas; ++k) {
    ASSERT_TRUE(saved.Area(k).FileName.empty() && saved.Area(k).ScanForTwits == 1) << k;
  }
  EXPECT_EQ(ShownText(10, 20, 56), "(T) Toggle A Group Of Message Bases  ");
}

// One area over the limit. The refusal has to come before the companion file is rebuilt and before
// the log gets its first line.
TEST_F(EditorEntry, MoreThan1024AreasIsRefusedAndNothingWritten) {
  WriteAreas(NumberedAreas(1025));
  // Not a valid set of records, so any rewrite of the file would show.
  bbs.WriteFile("TARNBEK.DAT", "old companion records");
  const std::string mbases = bbs.ReadFile("Data/Mbases.Dat");
  const std::string twits = bbs.ReadFile("TWITS.DAT");
  RunEditor();  // no key is needed
  EXPECT_EQ(bbs.ReadFile("TARNBEK.DAT"), "old companion records");
  EXPECT_EQ(bbs.ReadFile("Data/Mbases.Dat"), mbases);
  EXPECT_EQ(bbs.ReadFile("TWITS.DAT"), twits);
  EXPECT_FALSE(bbs.Exists("TARNBEK.LOG"));
  EXPECT_EQ(ShownText(11, 12, 67), "MBASES.DAT Holds 1025 Areas; The Editor Holds Only 1024.");
  EXPECT_EQ(Clock().Pauses(), std::vector<int>{3000});
}

TEST_F(EditorEntry, LeftoverCopyOfAnInterruptedDeleteIsNeverTouched) {
  // Cut short after MBASES.DAT was emptied: the copy holds all three areas.
  const std::vector<AreaRecord> areas = NumberedAreas(3);
  // The area file holds one record and the copy three, which gives the 1 and the 3 in the message
  // lines below.
  WriteAreas({areas[0]});
  bbs.WriteFile("Data/Mbases.Da1", RecordImages(areas));
  bbs.WriteFile("TARNBEK.DAT", "old companion records");
  const std::string twits = bbs.ReadFile("TWITS.DAT");
  RunEditor();  // no key is needed
  EXPECT_EQ(bbs.ReadFile("Data/Mbases.Da1"), RecordImages(areas));
  EXPECT_EQ(Areas().size(), 1u);
  EXPECT_EQ(bbs.ReadFile("TARNBEK.DAT"), "old companion records");
  EXPECT_EQ(bbs.ReadFile("TWITS.DAT"), twits);
  // Unlike the refusal of too many areas, this one is logged.
  EXPECT_EQ(LogTexts(), std::vector<std::string>{"MBASES.DA1 Found; Editor Not Started"});
  // What each file holds, and what each choice keeps.
  EXPECT_EQ(ShownText(11, 5, 71),
            "MBASES.DA1 Exists: An Earlier Delete Of Tagged Areas Was Cut Short.");
  EXPECT_EQ(ShownText(12, 5, 70),
            "It Holds The 3 Areas From Before The Delete; MBASES.DAT Has 1 Now.");
  EXPECT_EQ(ShownText(13, 5, 66), "Copy It Over MBASES.DAT For All 3, Or Remove It To Keep The 1.");
  EXPECT_EQ(Clock().Pauses(), std::vector<int>{3000});
}

TEST_F(EditorEntry, LeftoverCopyThatMatchesTheAreaFileSaysSo) {
  // Cut short before MBASES.DAT was touched: the copy is MBASES.DAT.
  const std::vector<AreaRecord> areas = NumberedAreas(3);
  WriteAreas(areas);
  // Byte for byte the area file, which selects the other message: nothing was lost, so removing
  // the copy is enough.
  bbs.WriteFile("Data/Mbases.Da1", RecordImages(areas));
  RunEditor();
  EXPECT_EQ(ShownText(12, 5, 54), "It Holds The Same 3 Areas As MBASES.DAT, Which The");
  EXPECT_EQ(ShownText(13, 5, 74),
            "Delete Did Not Change: Remove MBASES.DA1, Then Start The Editor Again.");
  EXPECT_EQ(bbs.ReadFile("Data/Mbases.Da1"), RecordImages(areas));
}

TEST_F(EditorEntry, ExactlyAThousandAndTwentyFourAreasRun) {
  WriteAreas(NumberedAreas(1024));
  Ext(kPgDn);
  // 71 presses of 17 rows go well past 1024 areas; the surplus must leave the list on its last
  // full page, 1024 - 16 = 1008 to 1024.
  for (int i = 0; i < 70; ++i) Ext(kPgDn);
  Esc();
  RunEditor();
  EXPECT_EQ(Companions().size(), 1024u);
  // Index 1023 is the last area, so its settings still find a place in the table.
  EXPECT_EQ(TwitsDat().Area(1023).FileName, "AREA1023");
  EXPECT_EQ(RowNumber(1), "1008");  // the last page
  EXPECT_EQ(RowNumber(17), "1024");
}

// No area file is written here. The editor leaves by throwing ProgramExit instead of returning,
// and must do so before it touches the companion file.
TEST_F(EditorEntry, MissingAreaFileEndsTheProgramAndChangesNothing) {
  bbs.WriteFile("TARNBEK.DAT", "old companion records");
  EXPECT_THROW(RunEditor(), ProgramExit);
  EXPECT_EQ(bbs.ReadFile("TARNBEK.DAT"), "old companion records");
}

}  // namespace
