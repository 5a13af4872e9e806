/*
 * Pins down the byte layout of the 272-byte area record and of the file that holds such records
 * one after another. The record tests start from a pattern or from zeros, call setters and compare
 * raw bytes, so a setter that strays outside its field is caught. The file tests write a file,
 * open it and check the record count, the bytes and the error for a file that is not there.
 */
#include "bbsdata/area_record.h"
#include "bbsdata/bbs_files.h"

#include <gtest/gtest.h>

#include "console/platform/run_time_error.h"
#include "patterned_image.h"
#include "support/temp_dir.h"

namespace {
// A text field is a length byte at `at`, followed by room for `max` characters, so it takes max +
// 1 bytes: Description starts at 0 with 40 characters, and FileName follows at 41.
struct StringField {
  const char* name;
  size_t at, max;
  BbsText (AreaRecord::*get)() const;
  void (AreaRecord::*set)(std::string_view);
};
// The offsets leave room for numbers at 175 to 177 and 199 to 202; more numbers follow the last
// text at 254.
const StringField kStringFields[] = {
    {"Description", 0, 40, &AreaRecord::Description, &AreaRecord::SetDescription},
    {"FileName", 41, 8, &AreaRecord::FileName, &AreaRecord::SetFileName},
    {"Path", 50, 40, &AreaRecord::Path, &AreaRecord::SetPath},
    {"Acs", 91, 20, &AreaRecord::Acs, &AreaRecord::SetAcs},
    {"PostAcs", 112, 20, &AreaRecord::PostAcs, &AreaRecord::SetPostAcs},
    {"MciAcs", 133, 20, &AreaRecord::MciAcs, &AreaRecord::SetMciAcs},
    {"SysOpAcs", 154, 20, &AreaRecord::SysOpAcs, &AreaRecord::SetSysOpAcs},
    {"Password", 178, 20, &AreaRecord::Password, &AreaRecord::SetPassword},
    {"OriginLine", 203, 50, &AreaRecord::OriginLine, &AreaRecord::SetOriginLine},
};
}  // namespace

TEST(AreaRecord, StringFieldsSitAtTheirOffsetsAndTouchNothingElse) {
  for (const StringField& f : kStringFields) {
    AreaRecord area = Patterned<AreaRecord>();
    const AreaRecord before = area;
    (area.*f.set)("ABC");
    EXPECT_EQ((area.*f.get)(), "ABC") << f.name;
    EXPECT_EQ(area.Raw[f.at], 3) << f.name;
    // The length byte and the three letters must be the only changes. This works only while the
    // pattern holds other values at these four places, as an equal byte would not be listed.
    EXPECT_EQ(Differences(before.Raw, area.Raw),
              (std::vector<size_t>{f.at, f.at + 1, f.at + 2, f.at + 3}))
        << f.name;

    // A text of the field's maximum fills it exactly; a longer one is cut.
    std::string full(f.max, 'X');
    (area.*f.set)(full + "YZ");
    EXPECT_EQ((area.*f.get)(), full) << f.name;
    EXPECT_EQ(area.Raw[f.at], f.max) << f.name;
    // The next field starts right here, so a text that is too long must be cut before this byte.
    EXPECT_EQ(area.Raw[f.at + f.max + 1], before.Raw[f.at + f.max + 1]) << f.name;
  }
}

TEST(AreaRecord, NumberFieldsSitAtTheirOffsets) {
  AreaRecord area;  // all zero
  area.SetMaxMessages(0x1234);
  area.SetAnonymous(3);
  area.SetBaseFlags(0xA5C3);
  area.SetBaseType(-2);
  area.SetTextColour(1);
  area.SetQuoteColour(2);
  area.SetTearColour(3);
  area.SetOriginColour(4);
  area.SetAddressIndex(9);
  // Numbers of two bytes are stored low byte first: 0x1234 is 0x34 at 175 and 0x12 at 176, and -2
  // is 0xFE, 0xFF.
  std::array<uint8_t, AreaRecord::Size> want{};
  want[175] = 0x34, want[176] = 0x12, want[177] = 3, want[199] = 0xC3, want[200] = 0xA5;
  want[201] = 0xFE, want[202] = 0xFF;
  want[254] = 1, want[255] = 2, want[256] = 3, want[257] = 4, want[258] = 9;
  EXPECT_EQ(area.Raw, want);
  EXPECT_EQ(area.BaseType(), -2);
  EXPECT_EQ(area.BaseFlags(), 0xA5C3);
  EXPECT_EQ(area.MaxMessages(), 0x1234);
}

TEST(AreaRecord, DamagedLengthReadsTheFieldOnlyAndStaysAsStored) {
  AreaRecord area = Patterned<AreaRecord>();
  // The getter has to stop at the field's 8 characters, or it would run on into Path. It does not
  // correct the stored length, so a damaged record can be read and written back unchanged.
  area.Raw[41] = 255;  // FileName, up to 8
  std::string want(reinterpret_cast<const char*>(area.Raw.data() + 42), 8);
  EXPECT_EQ(area.FileName(), want);
  EXPECT_EQ(area.Raw[41], 255);
  area.SetDescription("General");  // another field: FileName stays damaged
  EXPECT_EQ(area.Raw[41], 255);
}

TEST(AreaRecord, FlagSummary) {
  using namespace BaseFlag;
  struct Case {
    uint16_t flags;
    const char* want;
  };
  // `~Lettered` sets just the bits that have no letter, and these must not show up in the summary.
  for (const Case& c : {Case{0, "---/-- | -----"}, Case{Lettered, "KSO/TI | RUAPF"},
                        Case{StripKludges | StripSeenBy | AllowPrivate, "KS-/-- | ---P-"},
                        Case{uint16_t(~Lettered), "---/-- | -----"},
                        Case{AddTearOrigin | VisibleWithoutAccess, "---/T- | -U---"}}) {
    EXPECT_EQ(FlagSummary(c.flags), c.want) << c.flags;
  }
}

TEST(AreaRecord, AnonymousNames) {
  // Modes end at 4, and a higher number gives an empty text. The choices in the list count from 1,
  // so mode 3 is number 4.
  EXPECT_EQ(AnonymousName(0), "No");
  EXPECT_EQ(AnonymousName(3), "Dear Abby");
  EXPECT_EQ(AnonymousName(4), "Any Name");
  EXPECT_EQ(AnonymousName(5), "");
  EXPECT_EQ(AnonymousChoice(3), " 4.  DearAbby");
  EXPECT_EQ(AnonymousChoice(200), "");
}

TEST(AreaFile, EveryWritePathKeepsEveryByte) {
  TempDir dir;
  dir.MakeDirs("DATA");
  std::array<AreaRecord, 3> areas = {Patterned<AreaRecord>(0), Patterned<AreaRecord>(1),
                                     Patterned<AreaRecord>(2)};
  // Opening does not create the file, so an empty one has to be there first.
  dir.WriteFile("DATA/MBASES.DAT", "");
  {
    Opened<AreaFile> opened = OpenAreaFile("DATA\\");
    ASSERT_TRUE(opened);
    AreaFile& file = *opened;
    for (const AreaRecord& area : areas) file.Append(area);
    // Records count from 0, so this changes the middle one; the comparison below shows that its
    // neighbours did not move.
    AreaRecord changed = file.Read(1);
    changed.SetBaseFlags(uint16_t(changed.BaseFlags() ^ BaseFlag::StripKludges));
    file.Write(1, changed);
    areas[1] = changed;
    file.Close();
  }
  EXPECT_EQ(dir.ReadFile("DATA/MBASES.DAT"),
            AsBytes(areas[0].Raw) + AsBytes(areas[1].Raw) + AsBytes(areas[2].Raw));
  auto file = OpenAreaFile("DATA\\");
  ASSERT_TRUE(file);
  std::vector<AreaRecord> all = file->ReadAll();
  ASSERT_EQ(all.size(), 3u);
  for (size_t k = 0; k < 3; ++k) EXPECT_EQ(all[k].Raw, areas[k].Raw) << k;
}

TEST(AreaFile, PartialTailIsNeverCounted) {
  TempDir dir;
  // Only whole records count: 271 bytes hold none, and 2 * 272 + 100 = 644 bytes hold two.
  for (size_t bytes : {size_t(0), size_t(271), size_t(2 * 272 + 100)}) {
    dir.WriteFile("MBASES.DAT", std::string(bytes, 'x'));
    auto file = OpenAreaFile("");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->Count(), bytes / 272) << bytes;
    EXPECT_EQ(file->ReadAll().size(), bytes / 272) << bytes;
  }
}

TEST(AreaFile, MissingFileOpensNothing) {
  TempDir dir;
  // The failure comes back in the result with its DOS error, so callers must test the result
  // before they use the file.
  auto areas = OpenAreaFile("");
  EXPECT_FALSE(areas);
  EXPECT_EQ(areas.Error(), DosError::kFileNotFound);
}
