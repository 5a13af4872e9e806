#include <vector>

#include "console/keys.h"

#include "editor_fixture.h"

namespace {

using namespace ScanCode;

// The moves of the list screen, each from the top of a list of `areas`.
struct ScrollCase {
  const char* name;
  int areas;
  std::vector<uint8_t> keys;  // extended keys by scan code, repeated as listed
  int current, first, line;
};

std::vector<uint8_t> Times(int n, uint8_t scan) {
  return std::vector<uint8_t>(size_t(n), scan);
}
std::vector<uint8_t> Then(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class AreaList : public AreaEditorTest {};

TEST_F(AreaList, ScrollingAndPaging) {
  const ScrollCase cases[] = {
      {"PgDn on 10 areas: area 10 on line 10", 10, {kPgDn}, 9, 0, 10},
      {"PgDn then PgUp on 10 areas: area 1 on line 1", 10, {kPgDn, kPgUp}, 0, 0, 1},
      {"30 areas, area 20 shown from 4, PgUp: areas 1-17", 30, Then(Times(19, kDown), {kPgUp}), 0,
       0, 1},
      {"100 areas, PgDn from the top: 18-34, line kept", 100, {kPgDn}, 17, 17, 1},
      {"100 areas, PgDn with under 17 left: the last 17", 100, Times(6, kPgDn), 99, 83, 17},
      {"Down on line 17 scrolls by one", 20, Times(17, kDown), 17, 1, 17},
      {"Right moves down too", 20, Times(3, kRight), 3, 0, 4},
      {"Down on the last area does nothing", 3, Times(5, kDown), 2, 0, 3},
      {"Up on area 1 does nothing", 5, {kUp, kLeft}, 0, 0, 1},
      {"Up on line 1 of a scrolled list scrolls back", 20, Then(Times(17, kDown), Times(17, kUp)),
       0, 0, 1},
      {"Up inside the window moves the line", 20, Then(Times(17, kDown), Times(3, kUp)), 14, 1, 14},
      {"PgUp from 40 of 50 pages back by 17", 50, Then(Times(39, kDown), {kPgUp}), 22, 6, 17},
  };
  for (const ScrollCase& c : cases) {
    WriteAreas(NumberedAreas(c.areas));
    OpenSession();
    for (uint8_t scan : c.keys) Ext(scan);
    RunList();
    const ListPosition& list = session->List;
    EXPECT_EQ(list.Current, c.current) << c.name;
    EXPECT_EQ(list.First, c.first) << c.name;
    EXPECT_EQ(list.Line, c.line) << c.name;
    EXPECT_EQ(list.Last, std::min(c.first + 16, c.areas - 1)) << c.name;
    // The screen shows first + 1 on line 1 and the current area highlighted.
    EXPECT_EQ(RowNumber(1), std::to_string(c.first + 1)) << c.name;
    EXPECT_EQ(RowNumber(c.line), std::to_string(c.current + 1)) << c.name;
    for (int line = 1; line <= std::min(17, c.areas); ++line) {
      EXPECT_EQ(Highlighted(line), line == c.line) << c.name << " line " << line;
      EXPECT_EQ(RowNumber(line), std::to_string(c.first + line)) << c.name << " line " << line;
    }
    session.reset();
  }
}

TEST_F(AreaList, RowFormatAndColours) {
  std::vector<AreaRecord> areas = NumberedAreas(3);
  areas[1].SetDescription("|09Gen^3eral |15Chat");
  areas[1].SetAcs("s20");
  areas[2].SetAcs("ABCDEFGHIJKLMNOPQRST");  // over 13 characters: partly covered
  WriteAreas(areas);
  settings->Record().SetArea(0, {"AREA1", 0, -30});
  settings->Save();
  OpenSession();
  Keys().Push(" ");
  Ext(kDown);
  RunList();

  const int row1 = ListWindow::Row(1), row2 = ListWindow::Row(2), row3 = ListWindow::Row(3);
  EXPECT_EQ(ScreenChar(2, row1), 0xFE);  // area 1 tagged: yellow, plain background
  EXPECT_EQ(ScreenAttr(2, row1), 0x1E);
  EXPECT_EQ(ScreenAttr(9, row1), 0x1E);
  EXPECT_EQ(ScreenText(row2, 2, 78), " 2    General Chat" + std::string(32, ' ') + "s20" +
                                         std::string(10, ' ') + "No " + std::string(6, ' ') +
                                         "-30" + std::string(2, ' '));
  EXPECT_EQ(ScreenAttr(2, row2), 0x3F);  // current, untagged: white on cyan
  EXPECT_EQ(ScreenAttr(78, row2), 0x3F);
  EXPECT_EQ(ScreenText(row3, 52, 75), "ABCDEFGHIJKLMYes      0 ");
  EXPECT_EQ(ScreenAttr(5, row3), 0x1F);
  // The tag went to TARNBEK.DAT at once.
  std::vector<CompanionRecord> companions = Companions();
  EXPECT_EQ(companions[0].Tagged(), 1);
  EXPECT_EQ(companions[1].Tagged(), 0);
}

// The days column holds up to six characters, written in full; the row's
// blanks stop at its end column and never cover a digit.
TEST_F(AreaList, DaysShownInFull) {
  const std::pair<int16_t, std::string> cases[] = {
      {12345, "12345 "}, {-12345, "-12345"}, {-32768, "-32768"}, {30, "30    "}, {-1, "-1    "}};
  std::vector<AreaRecord> areas = NumberedAreas(int(std::size(cases)));
  WriteAreas(areas);
  for (size_t i = 0; i < std::size(cases); ++i) {
    settings->Record().SetArea(int(i), {"AREA" + std::to_string(i), 0, cases[i].first});
  }
  settings->Save();
  OpenSession();
  RunList();
  for (size_t i = 0; i < std::size(cases); ++i) {
    const int row = ListWindow::Row(int(i) + 1);
    EXPECT_EQ(ScreenText(row, 74, 79), cases[i].second) << cases[i].first;
    EXPECT_EQ(RowNumber(int(i) + 1), std::to_string(i + 1));  // no row wrapped or scrolled
  }
}

TEST_F(AreaList, ControlBytesInARecordShowAsGlyphs) {
  std::vector<AreaRecord> areas = NumberedAreas(2);
  areas[0].SetDescription("Bad\r\n\a\bName");
  WriteAreas(areas);
  OpenSession();
  RunList();
  const int row1 = ListWindow::Row(1), row2 = ListWindow::Row(2);
  EXPECT_EQ(ScreenText(row1, 8, 18), "Bad\r\n\a\bName");
  EXPECT_EQ(ScreenText(row2, 2, 12), " 2    Area ");  // the next row is where it was
  EXPECT_EQ(dynamic_cast<MemoryDisplay&>(ThePlatform().Screen()).Beeps, 0);
}

TEST_F(AreaList, SpaceTogglesAndAllTagKeys) {
  WriteAreas(NumberedAreas(3));
  OpenSession();
  auto tags = [&] {
    std::string t;
    for (const CompanionRecord& c : Companions()) t += char('0' + c.Tagged());
    return t;
  };
  RunList(" ");
  EXPECT_EQ(tags(), "100");
  RunList(" ");
  EXPECT_EQ(tags(), "000");
  RunList("+");
  EXPECT_EQ(tags(), "111");
  RunList("-");
  EXPECT_EQ(tags(), "000");
  // "*" on 1 and 2 tagged, 3 not: only 3 stays tagged.
  Keys().Push(" ");
  Ext(kDown);
  Keys().Push(" *");
  RunList();
  EXPECT_EQ(tags(), "001");
  for (int line = 1; line <= 3; ++line) {
    EXPECT_EQ(ScreenChar(2, ListWindow::Row(line)), line == 3 ? 0xFE : ' ') << line;
  }
}

TEST_F(AreaList, RangeTagging) {
  struct Case {
    const char* name;
    std::string keys;  // typed into the two fields, each ended by Enter
    std::string want;
  };
  const Case cases[] = {
      {"3 to 5 toggles, 4 was tagged", "3\r5\r", "01010"},
      {"the defaults are 1 to the last area", "\r\r", "11011"},
      {"an end one past the last area changes nothing", "1\r8\r", "00100"},
      {"an end before the start changes nothing", "5\r3\r", "00100"},
      {"a start of 0 changes nothing", "0\r3\r", "00100"},
      {"a start that is not a number stops at once", "x\r", "00100"},
      {"an end that is not a number changes nothing", "2\rabc\r", "00100"},
  };
  for (const Case& c : cases) {
    WriteAreas(NumberedAreas(7));
    OpenSession();
    Ext(kDown);
    Ext(kDown);
    Ext(kDown);
    Keys().Push(" T" + c.keys);  // area 4 tagged first
    RunList();
    std::string tags;  // areas 2 to 6
    for (size_t k = 1; k < 6; ++k) tags += char('0' + Companions()[k].Tagged());
    EXPECT_EQ(tags, c.want) << c.name;
    EXPECT_EQ(ScreenText(10, 15, 63).find("Multiple Area Tagging"), std::string::npos) << c.name;
    session.reset();
  }
}

TEST_F(AreaList, HelpBoxAndNothingTagged) {
  WriteAreas(NumberedAreas(2));
  OpenSession();
  Keys().Push("?");
  Keys().Push("x");  // the key that closes the box is discarded by the list
  Keys().Push(" ");  // so this one still toggles area 1
  Ext(kDown);        // moves: the box's key did not stay behind either
  RunList();
  EXPECT_EQ(Companions()[0].Tagged(), 1);
  EXPECT_EQ(session->List.Current, 1);
  EXPECT_EQ(ShownText(10, 20, 56), "(T) Toggle A Group Of Message Bases  ");
  EXPECT_EQ(ShownText(16, 20, 30), "(Esc) Quit ");
  EXPECT_EQ(ShownText(17, 20, 36), "(Any Key To Quit)");

  Ext(kUp);
  RunList(" M");  // area 1 untagged again: "M" finds nothing tagged
  EXPECT_EQ(Clock().Pauses(), std::vector<int>{1000});
  EXPECT_EQ(ShownText(10, 31, 49), "Nothing Was Tagged!");
  EXPECT_EQ(RowNumber(1), "1");  // the list is back
}

TEST_F(AreaList, QDoesNotLeave) {
  WriteAreas(NumberedAreas(2));
  OpenSession();
  Keys().Push("Q");
  Ext(kDown);
  RunList();
  EXPECT_EQ(session->List.Current, 1);
  EXPECT_EQ(Keys().Left(), 0u);
}

}  // namespace
