// The console's writers of BBS text against the table of hostile values:
// the line editor's field, the missing-file notice and a menu item show
// every byte as its glyph in its place, and the cursor stays where it was
// put.
#include <type_traits>

#include "console/bbs_text.h"
#include "console/frames.h"
#include "console/line_editor.h"
#include "console/menu_table.h"
#include "support/console_fixture.h"
#include "support/hostile_text.h"

namespace {

// Teletype output (WritePiped, WriteText, WriteChar) takes string_view or a
// byte: BBS text reaches neither without an explicit Bytes().
static_assert(!std::is_convertible_v<BbsText, std::string_view>);
static_assert(!std::is_convertible_v<BbsText, std::string>);
static_assert(!std::is_convertible_v<BbsText, const char*>);
static_assert(!std::is_invocable_v<void (*)(std::string_view), BbsText>);
static_assert(std::is_invocable_v<void (*)(const BbsText&), BbsText>);

class HostileScreens : public ConsoleTest {};

TEST_F(HostileScreens, LineEditorShowsTheValueAndKeepsIt) {
  for (const HostileValue& value : HostileValues()) {
    Keys().Push("\r");
    EXPECT_EQ(EditLine(BbsText(value.Bytes), 12, 30, 9, 1, 15, 0xB0, false), value.Bytes)
        << value.What;
    ExpectShownAt(30, 9, value, Shown::Glyphs);
    EXPECT_EQ(ScreenChar(29, 9), ' ') << value.What;  // nothing left of the field
    EXPECT_EQ(ScreenText(9, 30 + int(value.Bytes.size()), 41),
              std::string(12 - value.Bytes.size(), char(0xB0)))
        << value.What;
  }
}

TEST_F(HostileScreens, MissingFileNoticeShowsTheName) {
  for (const HostileValue& value : HostileValues()) {
    MissingFileNotice(BbsText(value.Bytes + ".HDR"));
    EXPECT_EQ(ScreenText(12, 23, 42), "Invalid Or Missing " + value.Bytes.substr(0, 1))
        << value.What;
    ExpectShownAt(42, 12, {value.What, value.Bytes + ".HDR..."}, Shown::Glyphs);
  }
}

TEST_F(HostileScreens, MenuItemShowsGlyphs) {
  for (const HostileValue& value : HostileValues()) {
    ClearMenu();
    AddMenuItem('3', BbsText(value.Bytes), 38, 22, 13);
    AddMenuItem('Q', "Quit", 38, 22, 14);
    ExpectShownAt(25, 13, value, Shown::Glyphs);
    DrawItemHighlighted(0);
    ExpectShownAt(25, 13, value, Shown::Glyphs);
    EXPECT_EQ(ScreenText(14, 22, 28), " Q Quit") << value.What;  // the next item in its place
  }
}

}  // namespace
