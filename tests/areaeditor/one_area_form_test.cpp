/*
 * Checks the form that edits one area, opened with "V" from the list or called directly. A letter
 * picks a field, the keys after it go to that field's editor, and "Q" or Escape leaves the form.
 * An edit has to arrive in the companion record and, for the fields MBASES.DAT has, in the area's
 * record there; two settings also go to the settings table. The area file must therefore be
 * written before the session is opened, and results are read back from the files.
 */
#include "areaeditor/one_area_form.h"

#include <functional>

#include "console/keys.h"
#include "editor_fixture.h"

namespace {

using namespace ScanCode;

class OneAreaForm : public AreaEditorTest {
 protected:
  // The form on area 1 of two: "V", the keys, "Q"; then the list is left.
  void RunForm(std::string_view keys) {
    // The area file must already be written, because opening the session reads it and puts the
    // list on area 1.
    OpenSession();
    Keys().Push("V");
    Keys().Push(keys);
    Keys().Push("Q");
    RunList();
  }
};

TEST_F(OneAreaForm, EveryFieldReachesItsFiles) {
  struct Case {
    const char* keys;
    std::function<void(AreaRecord&)> area;  // the change MBASES.DAT should see
    std::function<void(CompanionRecord&)> companion;
  };
  using A = AreaRecord&;
  using C = CompanionRecord&;
  // The two functions make the expected change in each file. An empty one means MBASES.DAT must
  // stay as it was, as for "O" and "P". The password is stored in capitals, "I3" picks the third
  // mode, stored as 2, and "M" and "O" take their answers without Enter.
  const Case cases[] = {
      {"ANew Name\r", [](A a) { a.SetDescription("New Name"); },
       [](C c) { c.SetDescription("New Name"); }},
      {"Ds50\r", [](A a) { a.SetAcs("s50"); }, [](C c) { c.SetAcs("s50"); }},
      {"Ep60\r", [](A a) { a.SetPostAcs("p60"); }, [](C c) { c.SetPostAcs("p60"); }},
      {"Fm70\r", [](A a) { a.SetMciAcs("m70"); }, [](C c) { c.SetMciAcs("m70"); }},
      {"Go80\r", [](A a) { a.SetSysOpAcs("o80"); }, [](C c) { c.SetSysOpAcs("o80"); }},
      {"Jsecret\r", [](A a) { a.SetPassword("SECRET"); }, [](C c) { c.SetPassword("SECRET"); }},
      {"NMy own origin\r", [](A a) { a.SetOriginLine("My own origin"); },
       [](C c) { c.SetOriginLine("My own origin"); }},
      {"H123\r", [](A a) { a.SetMaxMessages(123); }, [](C c) { c.SetMaxMessages(123); }},
      {"I3\r", [](A a) { a.SetAnonymous(2); }, [](C c) { c.SetAnonymous(2); }},
      {"KP\r", [](A a) { a.SetBaseFlags(a.BaseFlags() ^ BaseFlag::AllowPrivate); },
       [](C c) { c.SetBaseFlags(c.BaseFlags() ^ BaseFlag::AllowPrivate); }},
      {"L7\r", [](A a) { a.SetAddressIndex(7); }, [](C c) { c.SetAddressIndex(7); }},
      {"M1234",
       [](A a) {
         a.SetTextColour(1), a.SetQuoteColour(2), a.SetTearColour(3), a.SetOriginColour(4);
       },
       [](C c) {
         c.SetTextColour(1), c.SetQuoteColour(2), c.SetTearColour(3), c.SetOriginColour(4);
       }},
      {"ON", [](A) {}, [](C c) { c.SetScanForTwits(0); }},
      {"P45\r", [](A) {}, [](C c) { c.SetDaysToDelete(45); }},
  };
  for (const Case& c : cases) {
    std::vector<AreaRecord> before = NumberedAreas(2);
    WriteAreas(before);
    // Settings saved by one case would otherwise come back in the next: the "ON" case stores 0 for
    // the twit scan, and the "P45" case after it expects the default.
    ClearAreaTable();
    RunForm(c.keys);
    std::vector<AreaRecord> areas = Areas();
    AreaRecord want = before[0];
    c.area(want);
    // Whole records are compared, so a change to a wrong field fails as well as a missing one.
    EXPECT_EQ(areas[0].Raw, want.Raw) << c.keys;
    EXPECT_EQ(areas[1].Raw, before[1].Raw) << c.keys;
    // The table was empty when the session opened, so the companion record must equal one built
    // from the old area and the default settings, plus the one edit.
    CompanionRecord wantCompanion = BuildCompanionRecord(before[0], DefaultSettings());
    c.companion(wantCompanion);
    EXPECT_EQ(Companions()[0].Raw, wantCompanion.Raw) << c.keys;
    // The two settings of TARNBEK.DAT reach the settings table at once, not
    // only when the editor is left.
    AreaSettings entry = TwitsDat().Area(0);
    EXPECT_EQ(entry.FileName, "AREA0") << c.keys;
    EXPECT_EQ(entry.ScanForTwits, wantCompanion.ScanForTwits()) << c.keys;
    EXPECT_EQ(entry.DaysToDelete, wantCompanion.DaysToDelete()) << c.keys;
    // The session took over the open area file, so it goes before the next case writes that file
    // again.
    session.reset();
  }
  EXPECT_EQ(Clock().Pauses(), std::vector<int>{300});  // after the colours
}

TEST_F(OneAreaForm, EscapeStillSavesBothRecords) {
  std::vector<AreaRecord> before = NumberedAreas(2);
  WriteAreas(before);
  OpenSession();
  // Another node changes the area after the editor's entry.
  std::vector<AreaRecord> changed = before;
  changed[0].SetDescription("Changed Elsewhere");
  changed[0].SetAcs("z9");
  WriteAreas(changed);
  // Escape drops "typed" and "Q" leaves the form, yet a save takes place: "Area 0" replaces the
  // other node's description, while its ACS "z9" stays. So the save puts the one field into the
  // record as it is on disk, and does not write back the whole record read at entry.
  Keys().Push("VAtyped\x1BQ");
  RunList();
  AreaRecord want = changed[0];
  want.SetDescription("Area 0");  // the record's own text went back, ACS stays
  EXPECT_EQ(Areas()[0].Raw, want.Raw);
}

// Reads a value from column 30 on, without the blanks behind it. A text longer than the width is
// cut, so the colours, 33 characters long, are read with a width of 40.
std::string Value(int line, int width = 30) {
  std::string text = ScreenText(line, 30, 30 + width - 1);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

TEST_F(OneAreaForm, NumberFields) {
  struct Case {
    const char* keys;
    uint16_t maxMessages;
    int16_t days;
    const char* shownH;
    const char* shownP;
  };
  // Numbers keep their low 16 bits. The message limit is unsigned, so -1 becomes 65535. The days
  // are signed, so 99999 becomes 99999 - 131072 = -31073.
  const Case cases[] = {
      {"Habc\r", 0, 0, "0", "0"},
      {"H65535\r", 65535, 0, "65535", "0"},
      {"H-1\r", 65535, 0, "65535", "0"},
      {"P-5\r", 0, -5, "0", "-5"},
      {"P99999\r", 0, -31073, "0", "-31073"},
      {"P\x19\r", 0, 0, "0", "0"},
  };
  for (const Case& c : cases) {
    std::vector<AreaRecord> before = NumberedAreas(2);
    before[0].SetMaxMessages(0);
    WriteAreas(before);
    ClearAreaTable();
    OpenSession();
    Keys().Push(c.keys);
    Keys().Push("Q");
    RunOneAreaForm(*session, 1);
    EXPECT_EQ(Areas()[0].MaxMessages(), c.maxMessages) << c.keys;
    EXPECT_EQ(Companions()[0].MaxMessages(), c.maxMessages) << c.keys;
    EXPECT_EQ(Companions()[0].DaysToDelete(), c.days) << c.keys;
    EXPECT_EQ(Areas()[0].Raw[AreaLayout::Reserved], before[0].Raw[AreaLayout::Reserved]);
    EXPECT_EQ(Value(14), c.shownH) << c.keys;  // the next pass shows the new value
    EXPECT_EQ(Value(22), c.shownP) << c.keys;
    session.reset();
  }
}

// Enter on a field nobody edited keeps its value, however long the text.
TEST_F(OneAreaForm, EnterOnAnUneditedNumberKeepsIt) {
  WriteAreas(NumberedAreas(2));
  // The entry has to be saved before the session opens, because the companion record gets its days
  // from the table at that point.
  settings->Record().SetArea(0, {"AREA0", 0, -12345});
  settings->Save();
  OpenSession();
  Keys().Push("P\rQ");
  RunOneAreaForm(*session, 1);
  EXPECT_EQ(Companions()[0].DaysToDelete(), -12345);
}

TEST_F(OneAreaForm, ValuesShownOnTheForm) {
  std::vector<AreaRecord> areas = NumberedAreas(2);
  // The colour codes "|12" and "^1" stay in the record, but the form shows only "Local Chat".
  areas[0].SetDescription("|12Local ^1Chat");
  areas[0].SetMaxMessages(500);
  areas[0].SetAnonymous(3);
  areas[0].SetBaseFlags(BaseFlag::StripKludges | BaseFlag::StripSeenBy | BaseFlag::AllowPrivate);
  areas[0].SetAddressIndex(2);
  areas[0].SetTextColour(1);
  areas[0].SetQuoteColour(2);
  areas[0].SetTearColour(3);
  areas[0].SetOriginColour(4);
  areas[1].SetAnonymous(9);
  areas[1].SetAddressIndex(10);
  WriteAreas(areas);
  // Area 1 gets the twit scan switched off and -7 days, shown as "No" and "-7". Area 2 gets no
  // entry here and shows "Yes".
  settings->Record().SetArea(0, {"AREA0", 0, -7});
  settings->Save();
  OpenSession();
  Keys().Push("Q");
  RunOneAreaForm(*session, 1);
  EXPECT_EQ(ScreenText(6, 1, 26), "\xDA\xC4\xB4 View/Modify One Area \xC3");
  EXPECT_EQ(ScreenText(24, 3, 40), "(\"Q\" Or \"Esc\" Quits, Arrows Scroll)\xC4\xC4\xC4");
  EXPECT_EQ(ScreenText(7, 2, 16), "A.  Description");
  EXPECT_EQ(ScreenText(22, 2, 24), "P.  Days To Delete Msgs");
  EXPECT_EQ(ScreenAttr(2, 7), 0x13);
  EXPECT_EQ(Value(7), "Local Chat");
  EXPECT_EQ(ScreenAttr(30, 7), 0x1E);
  EXPECT_EQ(Value(8), "AREA0");
  EXPECT_EQ(Value(9), "C:\\OLD\\0\\");
  EXPECT_EQ(Value(10), "s0");
  EXPECT_EQ(Value(13), "o0");
  EXPECT_EQ(Value(14), "500");
  EXPECT_EQ(Value(15), "Dear Abby");
  EXPECT_EQ(Value(16), "PW0");
  // Each flag has a fixed place, with its letter when set and a dash when clear.
  EXPECT_EQ(Value(17), "KS-/-- | ---P-");
  EXPECT_EQ(Value(18), "1:102/202.2");
  EXPECT_EQ(Value(19, 40), "Text=1  Quote=2  Tear=3  Origin=4");
  // Column 35 is the digit after "Text=", shown in the colour it stands for.
  EXPECT_EQ(ScreenAttr(35, 19), context.Scheme.Attr(1));
  EXPECT_EQ(ScreenAttr(30, 19), 0x13);
  EXPECT_EQ(Value(20), "Origin 0");
  EXPECT_EQ(Value(21), "No");
  EXPECT_EQ(Value(22), "-7");

  Keys().Push("Q");
  RunOneAreaForm(*session, 2);
  EXPECT_EQ(Value(15), "");  // a mode the BBS does not define
  EXPECT_EQ(Value(18), "");  // an address past the ten
  EXPECT_EQ(Value(21), "Yes");
}

TEST_F(OneAreaForm, ArrowsStepThroughTheAreasAndMoveTheList) {
  WriteAreas(NumberedAreas(20));
  OpenSession();
  for (int i = 0; i < 17; ++i) Ext(kDown);  // area 18 on line 17
  Keys().Push("V");
  Ext(kRight);
  Ext(kRight);
  Ext(kRight);  // area 20 is the last: nothing
  Ext(kUp);     // other extended keys do nothing
  Keys().Push("Q");
  RunList();
  EXPECT_EQ(session->List.Current, 19);
  EXPECT_EQ(session->List.First, 3);
  EXPECT_EQ(session->List.Last, 19);
  EXPECT_EQ(session->List.Line, 17);
  EXPECT_EQ(RowNumber(17), "20");
  EXPECT_TRUE(Highlighted(17));

  // Back to the top with Left; Left on area 1 does nothing.
  Keys().Push("V");
  // The list still stands on area 20, so 19 steps reach area 1 and the last two are pressed at the
  // top.
  for (int i = 0; i < 21; ++i) Ext(kLeft);
  Keys().Push("\x1B");
  RunList();
  EXPECT_EQ(session->List.Current, 0);
  EXPECT_EQ(session->List.First, 0);
  EXPECT_EQ(session->List.Line, 1);
  EXPECT_TRUE(Highlighted(1));
}

TEST_F(OneAreaForm, OutsideTheAreasReturnsAtOnce) {
  WriteAreas(NumberedAreas(2));
  OpenSession();
  // Areas count from 1, so 0 and 3 are the nearest numbers outside the two. No key is queued that
  // could end a form opened by mistake.
  RunOneAreaForm(*session, 0);
  RunOneAreaForm(*session, 3);
  EXPECT_EQ(Keys().Left(), 0u);
}

}  // namespace
