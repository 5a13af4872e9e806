/*
 * Checks the form that changes all tagged areas in one go. Each test tags areas 2 and 4 of four,
 * feeds the form its keys and looks at the files or the screen. An edit only marks its field and
 * holds the new value. "P" then writes the marked fields to the tagged areas and clears the tags,
 * while "Q" or Escape leaves with the areas and the tags as they were.
 */
#include "areaeditor/tagged_areas_form.h"

#include <functional>

#include "areaeditor/list_commands.h"
#include "editor_fixture.h"

namespace {

class TaggedAreasForm : public AreaEditorTest {
 protected:
  // Four areas, 2 and 4 tagged; bits 2 and 10 set in every area's flags.
  void SetUp() override {
    AreaEditorTest::SetUp();
    before = NumberedAreas(4);
    before[1].SetDescription("|11Second ^2Area");
    // These flags show that the form replaces the whole value: after "HP" a tagged area holds
    // AllowPrivate alone, without 0x0404 or StripKludges.
    for (AreaRecord& area : before) area.SetBaseFlags(0x0404 | BaseFlag::StripKludges);
    WriteAreas(before);
  }
  void RunForm(std::string_view keys) {
    OpenSession();
    // Tags belong to the companion records, so they can be set only once the session has them.
    ToggleTag(*session, 2);
    ToggleTag(*session, 4);
    Keys().Push(keys);
    RunTaggedAreasForm(*session);
  }
  // One digit for each area, in file order: "0101" means that areas 2 and 4 are tagged.
  std::string Tags() const {
    std::string tags;
    for (const CompanionRecord& c : Companions()) tags += char('0' + c.Tagged());
    return tags;
  }
  std::vector<AreaRecord> before;
};

TEST_F(TaggedAreasForm, MarkedFieldsReachTheTaggedAreasOnly) {
  struct Case {
    const char* keys;
    std::function<void(AreaRecord&)> area;  // MBASES.DAT of a tagged area
    std::function<void(CompanionRecord&)> companion;
  };
  using A = AreaRecord&;
  using C = CompanionRecord&;
  // A second edit of a field takes its mark away, so "As50" followed by "Ax" writes nothing, and
  // neither does "Eabc", which is no number. "L" and "M" leave MBASES.DAT alone. "F3" picks the
  // third mode, stored as 2, and "J" takes its four digits without Enter.
  const Case cases[] = {
      {"As50\rP", [](A a) { a.SetAcs("s50"); }, [](C c) { c.SetAcs("s50"); }},
      {"As50\rAx\rP", [](A) {}, [](C) {}},  // edited twice: unmarked
      {"P", [](A) {}, [](C) {}},
      {"Gsecret\rP", [](A a) { a.SetPassword("SECRET"); }, [](C c) { c.SetPassword("SECRET"); }},
      {"HP\rP", [](A a) { a.SetBaseFlags(BaseFlag::AllowPrivate); },
       [](C c) { c.SetBaseFlags(BaseFlag::AllowPrivate); }},
      {"E100\rP", [](A a) { a.SetMaxMessages(100); }, [](C c) { c.SetMaxMessages(100); }},
      {"Eabc\rP", [](A) {}, [](C) {}},
      {"M30\rP", [](A) {}, [](C c) { c.SetDaysToDelete(30); }},
      {"LNP", [](A) {}, [](C c) { c.SetScanForTwits(0); }},
      {"Bp1\rCm1\rDo1\rF3\rI7\rJ1234KNew origin\rP",
       [](A a) {
         a.SetPostAcs("p1"), a.SetMciAcs("m1"), a.SetSysOpAcs("o1"), a.SetAnonymous(2);
         a.SetAddressIndex(7), a.SetTextColour(1), a.SetQuoteColour(2), a.SetTearColour(3);
         a.SetOriginColour(4), a.SetOriginLine("New origin");
       },
       [](C c) {
         c.SetPostAcs("p1"), c.SetMciAcs("m1"), c.SetSysOpAcs("o1"), c.SetAnonymous(2);
         c.SetAddressIndex(7), c.SetTextColour(1), c.SetQuoteColour(2), c.SetTearColour(3);
         c.SetOriginColour(4), c.SetOriginLine("New origin");
       }},
  };
  for (const Case& c : cases) {
    WriteAreas(before);
    ClearAreaTable();
    RunForm(c.keys);
    std::vector<AreaRecord> areas = Areas();
    std::vector<CompanionRecord> companions = Companions();
    for (size_t k = 0; k < 4; ++k) {
      AreaRecord wantArea = before[k];
      CompanionRecord wantCompanion = BuildCompanionRecord(before[k], DefaultSettings());
      // k counts from 0, so 1 and 3 are the tagged areas 2 and 4. The other two must keep every
      // byte.
      if (k == 1 || k == 3) {
        c.area(wantArea);
        c.companion(wantCompanion);
      }
      EXPECT_EQ(areas[k].Raw, wantArea.Raw) << c.keys << " area " << k + 1;
      EXPECT_EQ(companions[k].Raw, wantCompanion.Raw) << c.keys << " area " << k + 1;
      // The settings table follows at once.
      AreaSettings entry = TwitsDat().Area(int(k));
      EXPECT_EQ(entry.ScanForTwits, wantCompanion.ScanForTwits()) << c.keys << " area " << k + 1;
      EXPECT_EQ(entry.DaysToDelete, wantCompanion.DaysToDelete()) << c.keys << " area " << k + 1;
    }
    EXPECT_EQ(ScreenText(12, 36, 45), "Finished!!") << c.keys;
    session.reset();
  }
  // One line per tagged area and use of "P", in area order, codes removed.
  std::vector<std::string> updates;
  for (const std::string& text : LogTexts()) {
    if (text.rfind("Updated ", 0) == 0) updates.push_back(text);
  }
  // The log runs on through all ten cases, and each "P" adds two lines even when no field is
  // marked, which makes 20. The texts of the numbered areas start at 0, so area 4 is logged as
  // "Area 3".
  ASSERT_EQ(updates.size(), 2 * std::size(cases));
  EXPECT_EQ(updates[0], "Updated Second Area");
  EXPECT_EQ(updates[1], "Updated Area 3");
}

TEST_F(TaggedAreasForm, QuitChangesNothing) {
  for (const char* keys : {"As50\rE100\rQ", "HP\rM30\r\x1B"}) {
    WriteAreas(before);
    RunForm(keys);
    for (size_t k = 0; k < 4; ++k) EXPECT_EQ(Areas()[k].Raw, before[k].Raw) << keys;
    EXPECT_EQ(Tags(), "0101") << keys;
    EXPECT_EQ(Companions()[1].Acs(), "s1");
    session.reset();
  }
}

TEST_F(TaggedAreasForm, MarksAndValuesOnTheForm) {
  RunForm("E100\rGpw\rLN!P");
  // Shown at the wait for "!": the marks and the new values.
  EXPECT_EQ(ShownText(6, 3, 25), "\xB4 Modify Tagged Areas \xC3");
  EXPECT_EQ(ShownText(11, 2, 32), "E. \xFE Maximum Messages       100");
  EXPECT_EQ(ShownText(13, 2, 32), "G. \xFE Password               PW ");
  EXPECT_EQ(ShownText(18, 2, 32), "L. \xFE Scan For Twits         No ");
  // A field nobody edited has no mark and shows the form's own starting value, not that of an
  // area: the flags below are all dashes although every area has StripKludges set.
  EXPECT_EQ(ShownText(19, 2, 30), "M.   Days To Delete Msgs    0");
  EXPECT_EQ(ShownText(14, 30, 43), "---/-- | -----");
  EXPECT_EQ(ShownText(15, 30, 40), "1:100/200.0");
  EXPECT_EQ(Tags(), "0000");
}

}  // namespace
