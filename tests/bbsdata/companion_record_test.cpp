/*
 * Checks the record built for a message area from the area's own record and the settings, and the
 * files that hold both. BuildCompanionRecord copies the area's bytes and takes the twit-scan flag
 * and the days from the settings entry with the same name. SaveAreaTable goes the other way and
 * turns a list of such records back into table entries. The table and file tests work in a
 * temporary directory and read the result back from disk, so a change left only in memory fails
 * them.
 */
#include "bbsdata/companion_record.h"
#include "bbsdata/bbs_files.h"

#include <gtest/gtest.h>

#include "bbsdata/area_table.h"
#include "patterned_image.h"
#include "support/temp_dir.h"

namespace {
// The pattern goes in before the name, so the bytes outside the name are varied and a copy from a
// wrong offset shows up.
AreaRecord Area(std::string_view fileName, uint8_t seed = 0) {
  AreaRecord area = Patterned<AreaRecord>(seed);
  area.SetFileName(fileName);
  return area;
}
}  // namespace

TEST(CompanionRecord, BuiltFromAnAreaRecordFieldByField) {
  AreaRecord area = Area("GENERAL");
  area.SetDescription("|15General ^3Chat");
  area.SetOriginLine("Tarn Valley BBS");
  area.SetPath("C:\\FIDO\\GENERAL\\");
  area.SetAcs("s20");
  area.SetPostAcs("s30");
  area.SetMciAcs("s255");
  area.SetSysOpAcs("%");
  area.SetPassword("SECRET");
  SettingsRecord settings = DefaultSettings();
  CompanionRecord c = BuildCompanionRecord(area, settings);
  // Bytes 0..200 as in the area, then the area's 203..258 two bytes lower.
  for (size_t i = 0; i < 201; ++i) EXPECT_EQ(c.Raw[i], area.Raw[i]) << i;
  for (size_t i = 201; i < 257; ++i) EXPECT_EQ(c.Raw[i], area.Raw[i + 2]) << i;
  EXPECT_EQ(c.Description(), "|15General ^3Chat");
  EXPECT_EQ(c.FileName(), "GENERAL");
  EXPECT_EQ(c.OriginLine(), "Tarn Valley BBS");
  EXPECT_EQ(c.AddressIndex(), area.AddressIndex());
  EXPECT_EQ(c.OriginColour(), area.OriginColour());
  EXPECT_EQ(c.BaseFlags(), area.BaseFlags());
  // Tagged is byte 257, just past the copied range, so the area's pattern must not reach it. Scan
  // 1 and days 0 are what a name without a table entry gets.
  EXPECT_EQ(c.Tagged(), 0);
  EXPECT_EQ(c.ScanForTwits(), 1);
  EXPECT_EQ(c.DaysToDelete(), 0);
}

TEST(CompanionRecord, DamagedLengthsAreCutToTheField) {
  AreaRecord area = Area("GENERAL");
  area.Raw[0] = 255;    // Description, 40
  area.Raw[91] = 200;   // Acs, 20
  area.Raw[203] = 255;  // OriginLine, 50
  CompanionRecord c = BuildCompanionRecord(area, DefaultSettings());
  EXPECT_EQ(c.Raw[0], 40);
  EXPECT_EQ(c.Raw[91], 20);
  EXPECT_EQ(c.Raw[201], 50);
  // The area still holds the length 255, so equal strings mean that its getter stops at 40
  // characters as well.
  EXPECT_EQ(c.Description(), area.Description());
  EXPECT_EQ(c.OriginLine(), area.OriginLine());
}

TEST(CompanionRecord, FieldsSitTwoBytesLowerAfterBaseFlags) {
  CompanionRecord c;
  c.SetOriginLine("O");
  c.SetTextColour(1);
  c.SetAddressIndex(9);
  c.SetTagged(1);
  c.SetScanForTwits(0);
  c.SetDaysToDelete(-2);
  std::array<uint8_t, CompanionRecord::Size> want{};
  // Byte 258, the scan flag, is not listed: it was set to 0, which the zeroed image already holds.
  want[201] = 1, want[202] = 'O', want[252] = 1, want[256] = 9, want[257] = 1;
  // -2 in 16 bits is 0xFFFE, stored low byte first.
  want[259] = 0xFE, want[260] = 0xFF;
  EXPECT_EQ(c.Raw, want);
}

TEST(AreaTable, LookUpsWithDuplicateNames) {
  SettingsRecord settings = DefaultSettings();
  settings.SetArea(3, {"GENERAL", 0, 30});
  settings.SetArea(7, {"GENERAL", 1, 45});  // later entry wins
  settings.SetArea(9, {"ECHO", 1, 10});
  settings.SetArea(10, {"ECHO", 0, 20});
  settings.SetArea(11, {"general", 0, 99});  // case counts
  struct Case {
    const char* fileName;
    uint8_t scan;
    int16_t days;
    bool twitScan;
  };
  // TwitScanWanted can differ from the flag of the entry found. For ECHO the last match, entry 10,
  // gives scan 0 and 20 days, yet entry 9 asks for a scan and that is enough for true. NEWAREA has
  // no entry: the lookup falls back to scan 1, but no scan is wanted.
  for (const Case& c :
       {Case{"GENERAL", 1, 45, true}, Case{"ECHO", 0, 20, true}, Case{"general", 0, 99, false},
        Case{"NEWAREA", 1, 0, false}, Case{"", 1, 0, false}}) {
    AreaSettings found = LookUpAreaSettings(settings, c.fileName);
    EXPECT_EQ(found.ScanForTwits, c.scan) << c.fileName;
    EXPECT_EQ(found.DaysToDelete, c.days) << c.fileName;
    EXPECT_EQ(TwitScanWanted(settings, c.fileName), c.twitScan) << c.fileName;
    CompanionRecord built = BuildCompanionRecord(Area(c.fileName), settings);
    EXPECT_EQ(built.ScanForTwits(), c.scan) << c.fileName;
    EXPECT_EQ(built.DaysToDelete(), c.days) << c.fileName;
  }
}

TEST(AreaTable, SaveRewritesByPositionAndFreesTheRest) {
  TempDir dir;
  SettingsFile settings = SettingsFile::Load();
  settings.Record().SetArea(0, {"OLD", 0, 5});
  settings.Record().SetArea(1, {"GENERAL", 0, 30});
  settings.Record().SetArea(1000, {"STALE", 0, 9});
  // The table's 1024 entries of 12 bytes start at 390 and end before 12678, so this byte lies
  // behind them and must survive the rewrite.
  settings.Record().Raw[12700] = 0x5A;  // reserved block
  settings.Save();

  std::vector<CompanionRecord> areas(2);
  areas[0].SetFileName("GENERAL");
  areas[0].SetScanForTwits(0);
  areas[0].SetDaysToDelete(30);
  areas[1].SetFileName("ECHO");
  areas[1].SetScanForTwits(1);
  areas[1].SetDaysToDelete(14);
  // Entry k is filled from areas[k], whatever name stood there: GENERAL moves from 1 to 0 and OLD
  // disappears.
  SaveAreaTable(settings, areas);

  SettingsFile reread = SettingsFile::Load();
  const SettingsRecord& r = reread.Record();
  EXPECT_EQ(r.Area(0).FileName, "GENERAL");
  EXPECT_EQ(r.Area(0).DaysToDelete, 30);
  EXPECT_EQ(r.Area(1).FileName, "ECHO");
  EXPECT_EQ(r.Area(1).ScanForTwits, 1);
  EXPECT_EQ(r.Area(1).DaysToDelete, 14);
  // The first entry past the list, the one that held STALE, and the last of the table.
  for (int k : {2, 1000, 1023}) {
    EXPECT_EQ(r.Area(k).FileName, "") << k;
    EXPECT_EQ(r.Area(k).ScanForTwits, 1) << k;
    EXPECT_EQ(r.Area(k).DaysToDelete, 0) << k;
  }
  EXPECT_EQ(r.Raw[12700], 0x5A);
}

TEST(AreaTable, RenameKeepsTheSettings) {
  TempDir dir;
  SettingsFile settings = SettingsFile::Load();
  settings.Record().SetArea(4, {"GENERAL", 0, 30});
  settings.Save();
  // No Save follows, so the fresh Load below finds the new name only if the rename itself wrote
  // the file.
  RenameAreaTableEntry(settings, 4, "CHAT");
  AreaSettings entry = SettingsFile::Load().Record().Area(4);
  EXPECT_EQ(entry.FileName, "CHAT");
  EXPECT_EQ(entry.ScanForTwits, 0);
  EXPECT_EQ(entry.DaysToDelete, 30);
}

TEST(CompanionFile, RoundTripKeepsEveryByte) {
  TempDir dir;
  CompanionRecord a = Patterned<CompanionRecord>(1), b = Patterned<CompanionRecord>(2);
  {
    CompanionFile file = CreateCompanionFile();
    file.Append(a);
    file.Append(b);
    CompanionRecord changed = file.Read(0);
    changed.SetTagged(1);
    file.Write(0, changed);
    a = changed;
  }
  // Records lie back to back with no file header. The seeds 1 and 2 make them differ, so a swap
  // would show.
  EXPECT_EQ(dir.ReadFile("TARNBEK.DAT"), AsBytes(a.Raw) + AsBytes(b.Raw));
  auto file = OpenCompanionFile();
  ASSERT_TRUE(file);
  EXPECT_EQ(file->Count(), 2u);
  EXPECT_EQ(file->Read(1).Raw, b.Raw);
}
