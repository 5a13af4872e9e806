// The area editor's screens against the table of hostile values in every
// text field of MBASES.DAT: the list rows, the one-area form's values, and
// its line editor on each field, where Enter on the unchanged value keeps
// every byte. Each value stands as glyphs in its place and the rows around
// it stay where they were.
#include "areaeditor/one_area_form.h"
#include "editor_fixture.h"
#include "support/hostile_text.h"

namespace {

class HostileEditorScreens : public AreaEditorTest {
 protected:
  // Two areas; every text field of the first holds the value.
  std::vector<AreaRecord> WriteHostileArea(const std::string& bytes) {
    std::vector<AreaRecord> areas = NumberedAreas(2);
    AreaRecord& area = areas[0];
    area.SetDescription(bytes);
    area.SetFileName(bytes);
    area.SetPath(bytes);
    area.SetAcs(bytes);
    area.SetPostAcs(bytes);
    area.SetMciAcs(bytes);
    area.SetSysOpAcs(bytes);
    area.SetPassword(bytes);
    area.SetOriginLine(bytes);
    WriteAreas(areas);
    return areas;
  }
};

TEST_F(HostileEditorScreens, ListRows) {
  for (const HostileValue& value : HostileValues()) {
    WriteHostileArea(value.Bytes);
    OpenSession();
    RunList();
    const int row = ListWindow::Row(1);
    ExpectShownAt(8, row, value, Shown::CodesStripped);
    ExpectShownAt(52, row, value, Shown::Glyphs);
    EXPECT_EQ(ScreenText(row, 65, 67), "Yes") << value.What;
    EXPECT_EQ(RowNumber(2), "2") << value.What;
    session.reset();
  }
}

TEST_F(HostileEditorScreens, OneAreaFormValuesAndTheirLineEditor) {
  for (const HostileValue& value : HostileValues()) {
    const std::vector<AreaRecord> before = WriteHostileArea(value.Bytes);
    OpenSession();
    const CompanionRecord companion = Companions()[0];
    // Enter on each text field without typing: nothing may change.
    Keys().Push("A\rB\rC\rD\rE\rF\rG\rJ\rN\rQ");
    RunOneAreaForm(*session, 1);
    EXPECT_EQ(Areas()[0].Raw, before[0].Raw) << value.What;
    EXPECT_EQ(Companions()[0].Raw, companion.Raw) << value.What;

    ExpectShownAt(30, 7, value, Shown::CodesStripped);
    for (int line : {8, 9, 10, 11, 12, 13, 16, 20}) {
      ExpectShownAt(30, line, value, Shown::Glyphs);
      EXPECT_EQ(ScreenChar(2, line), uint8_t('A' + line - 7)) << value.What << " line " << line;
    }
    EXPECT_EQ(ScreenText(22, 2, 24), "P.  Days To Delete Msgs") << value.What;
    session.reset();
  }
}

}  // namespace
