/*
 * Checks the text listing of the message areas at two levels. AreaListingEntry turns one record
 * and two flags, base type and network address, into its lines. RunAreaListing is driven by queued
 * keys over a temporary BBS tree: a file name, then one key for each of two questions. The
 * finished file is compared byte by byte, line ends included.
 */
#include "posting/area_listing.h"

#include <optional>

#include "bbsdata/settings_record.h"
#include "console/platform/run_time_error.h"
#include "console/text_file.h"
#include "support/console_fixture.h"
#include "support/screen_text.h"
#include "support/temp_bbs_areas.h"

namespace {

// 80 characters fill a whole line, so the rule has no line end of its own and the next text in the
// file follows its last byte directly.
const std::string kRule(80, '\xC4');
const std::string kHeader = "\r\n" + kRule + std::string(30, ' ') + "Message Area Listing\r\n" +
                            "\r\n" + std::string(26, ' ') + "Last Updated On Dec 22, 2026\r\n" +
                            kRule;

AreaRecord Area(std::string_view name, int16_t type, uint8_t addressIndex = 0) {
  AreaRecord area = PatternedAreaRecord(1, "AREA");
  area.SetDescription(name);
  area.SetBaseType(type);
  area.SetAddressIndex(addressIndex);
  return area;
}

// TempBbs gives address entry i the address 1:(100+i)/(200+i).i.
TEST(AreaListingEntry, TheFourLayouts) {
  TempBbs bbs;
  const SystemConfig& config = bbs.Config;
  struct Case {
    AreaRecord area;
    bool type, addresses;
    std::string want;
  };
  // With both flags set the type label starts after 46 characters: 7 for General and 39 blanks, 9
  // for Fido Chat and 37.
  const std::string pad39(39, ' ');
  // With the type alone, local and group areas get an empty line after the label but echomail does
  // not. With the address alone, type 1 gets a second line and the other types here do not. Type 7
  // has no label, yet its line ends stay.
  const Case cases[] = {
      {Area("General", 0), false, false, "General\r\n"},
      {Area("Fido Chat", 1, 2), false, false, "Fido Chat\r\n"},
      {Area("General", 0), true, true, "General" + pad39 + "(Local)\r\n"},
      {Area("Fido Chat", 1, 2), true, true,
       "Fido Chat" + std::string(37, ' ') + "(Echomail) (1:102/202.2)\r\n"},
      {Area("Group", 2), true, true, "Group" + std::string(41, ' ') + "(Groupmail)\r\n"},
      {Area("Odd", 7), true, true, "Odd" + std::string(43, ' ') + "\r\n"},
      {Area("General", 0), true, false, "General\r\n(Local)\r\n\r\n"},
      {Area("Fido Chat", 1), true, false, "Fido Chat\r\n(Echomail)\r\n"},
      {Area("Group", 2), true, false, "Group\r\n(Groupmail)\r\n\r\n"},
      {Area("Odd", 7), true, false, "Odd\r\n\r\n"},
      {Area("General", 0), false, true, "General\r\n"},
      {Area("Fido Chat", 1, 0), false, true, "Fido Chat\r\n (1:100/200.0)\r\n"},
      {Area("Group", 2), false, true, "Group\r\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AreaListingEntry(c.area, config, {c.type, c.addresses}), c.want)
        << c.area.Description().Bytes() << " " << c.type << c.addresses;
  }
}

TEST(AreaListingEntry, CodesAreStrippedAndLongNamesGetNoBlanks) {
  TempBbs bbs;
  EXPECT_EQ(AreaListingEntry(Area("|11General ^3Chat|07", 0), bbs.Config, {false, false}),
            "General Chat\r\n");
  // A name of 40 characters still gets six blanks, which puts the label after 46 characters as for
  // short names.
  const std::string name(40, 'N');
  EXPECT_EQ(AreaListingEntry(Area(name, 0), bbs.Config, {true, true}), name + "      (Local)\r\n");
}

TEST(AreaListingEntry, DamagedAddressIndexShowsNoAddress) {
  TempBbs bbs;
  EXPECT_EQ(AreaListingEntry(Area("Echo", 1, 200), bbs.Config, {false, true}),
            "Echo\r\n (0:0/0.0)\r\n");
}

class AreaListing : public ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    BbsContext data;
    data.DataPath = std::string(TempBbs::kDataPath);
    data.Config = bbs.Config;
    context = Bbs(std::move(data));
  }
  TempBbs bbs;
  // Holds an empty context until SetUp moves in the one with the data path and settings of the
  // temporary tree.
  Bbs context{BbsContext{}};
};

TEST_F(AreaListing, WritesTheWholeFile) {
  WriteAreaFile(bbs, {Area("General", 0), Area("Fido Chat", 1, 2)});
  Keys().Push("list.txt\rYY");
  EXPECT_EQ(RunAreaListing(context), AreaListingOutcome::Written);
  EXPECT_EQ(bbs.ReadFile("LIST.TXT"), kHeader + "General" + std::string(39, ' ') + "(Local)\r\n" +
                                          "Fido Chat" + std::string(37, ' ') +
                                          "(Echomail) (1:102/202.2)\r\n" + kRule +
                                          "Total Message Base(s): 2");
  EXPECT_EQ(ScreenText(11, 23, 51), "Include Base Type? [Y/n]: Yes");
  EXPECT_EQ(ScreenText(13, 23, 59), "Include Network Addresses? [Y/n]: Yes");
}

TEST_F(AreaListing, NoRecordsGivesHeaderRulesAndZero) {
  WriteAreaFile(bbs, {});
  // The n answers the first question; the x is no valid answer and must not count as a Yes to the
  // second.
  Keys().Push("LIST.TXT\rnxN");
  EXPECT_EQ(RunAreaListing(context), AreaListingOutcome::Written);
  EXPECT_EQ(bbs.ReadFile("LIST.TXT"), kHeader + kRule + "Total Message Base(s): 0");
  EXPECT_EQ(ScreenText(11, 23, 50), "Include Base Type? [Y/n]: No");
  EXPECT_EQ(ScreenText(13, 23, 58), "Include Network Addresses? [Y/n]: No");
}

TEST_F(AreaListing, EnterAnswersYesAndAnExistingFileIsReplaced) {
  // The old file is longer than the new listing, so a tail of x would remain if it were not cut.
  bbs.WriteFile("LIST.TXT", std::string(10000, 'x'));
  WriteAreaFile(bbs, {Area("General", 0)});
  Keys().Push("LIST.TXT\r\rn");
  RunAreaListing(context);
  EXPECT_EQ(bbs.ReadFile("LIST.TXT"),
            kHeader + "General\r\n(Local)\r\n\r\n" + kRule + "Total Message Base(s): 1");
}

// No area file exists here, so Cancelled also shows that an empty name ends the job before
// MBASES.DAT is looked for.
TEST_F(AreaListing, EmptyNameDoesNothing) {
  Keys().Push("\r");
  EXPECT_EQ(RunAreaListing(context), AreaListingOutcome::Cancelled);
  EXPECT_EQ(Keys().Left(), 0u);
}

// The output is created before MBASES.DAT is opened and the header is written after that, which is
// why an empty file stays behind.
TEST_F(AreaListing, MissingMbasesDatLeavesAnEmptyFile) {
  Keys().Push("LIST.TXT\rYY");
  EXPECT_EQ(RunAreaListing(context), AreaListingOutcome::AreaFileMissing);
  EXPECT_TRUE(bbs.Exists("LIST.TXT"));
  EXPECT_EQ(bbs.ReadFile("LIST.TXT"), "");
}

// MBASES.DAT exists here, so the missing directory is what raises the error. It is thrown, not
// returned as an outcome.
TEST_F(AreaListing, OutputThatCannotBeCreatedIsARunTimeError) {
  WriteAreaFile(bbs, {});
  Keys().Push("NODIR\\LIST.TXT\rYY");
  EXPECT_THROW(RunAreaListing(context), RunTimeError);
}

}  // namespace
