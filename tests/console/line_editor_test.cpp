#include "console/line_editor.h"

#include "console/keys.h"
#include "console/platform/keyboard.h"
#include "support/console_fixture.h"
#include "support/screen_text.h"

namespace {

constexpr uint8_t kShade = 0xB0;
constexpr uint8_t kNormal = 0x1F;     // white on blue
constexpr uint8_t kHighlight = 0x71;  // blue on light grey

class LineEditor : public ConsoleTest {
 protected:
  // The field of the import prompt: 12 cells at column 46, row 16, shaded.
  std::string Edit(std::string_view initial, int max = 12, bool upper = true) {
    return EditLine(initial, max, 46, 16, 1, 15, kShade, upper);
  }
  std::string Field(int max = 12) { return ScreenText(16, 46, 46 + max - 1); }
  static std::string Shades(size_t n) { return std::string(n, char(kShade)); }
  void Ext(uint8_t scan) { Keys().PushExtended(scan); }
  int Beeps() { return dynamic_cast<MemoryDisplay&>(ThePlatform().Screen()).Beeps; }
};

TEST_F(LineEditor, ShowsTheInitialValueHighlightedOverFill) {
  Keys().Push("\r");
  EXPECT_EQ(Edit("OLD.TXT"), "OLD.TXT");
  EXPECT_EQ(Field(), "OLD.TXT" + Shades(5));
  EXPECT_EQ(ScreenAttr(46, 16), kHighlight);
  EXPECT_EQ(ScreenAttr(52, 16), kHighlight);
  EXPECT_EQ(ScreenAttr(53, 16), kNormal);
  EXPECT_EQ(ScreenAttr(57, 16), kNormal);
  EXPECT_EQ(ScreenAttr(58, 16), 0x07);  // nothing beyond the field
}

TEST_F(LineEditor, FirstTypedCharacterReplacesTheValue) {
  Keys().Push("N\r");
  EXPECT_EQ(Edit("OLD.TXT"), "N");
  EXPECT_EQ(Field(), "N" + Shades(11));
  EXPECT_EQ(ScreenAttr(46, 16), kNormal);
  EXPECT_EQ(ScreenAttr(47, 16), kNormal);
}

TEST_F(LineEditor, EndBackspaceAndType) {
  Ext(ScanCode::kEnd);
  Keys().Push("\bX\r");
  EXPECT_EQ(Edit("OLD.TXT"), "OLD.TXX");
  EXPECT_EQ(Field(), "OLD.TXX" + Shades(5));
  EXPECT_EQ(ScreenAttr(46, 16), kNormal);  // the first edit ended the highlight
}

TEST_F(LineEditor, EscapeRestoresTheInitialText) {
  Ext(ScanCode::kEnd);
  Keys().Push("\bX\x1b");
  EXPECT_EQ(Edit("OLD.TXT"), "OLD.TXT");
  EXPECT_EQ(Field(), "OLD.TXX" + Shades(5));  // the field is not redrawn
}

TEST_F(LineEditor, FullFieldIgnoresInsertButOverwriteReplaces) {
  Ext(ScanCode::kEnd);
  Keys().Push("Z\r");
  EXPECT_EQ(Edit("ABCDEFGH", 8), "ABCDEFGH");
  EXPECT_EQ(Beeps(), 0);  // ignored silently

  Ext(ScanCode::kIns);
  Ext(ScanCode::kHome);
  Keys().Push("Z\r");
  EXPECT_EQ(Edit("ABCDEFGH", 8), "ZBCDEFGH");
}

TEST_F(LineEditor, UpperCaseFlag) {
  Keys().Push("abc\r");
  EXPECT_EQ(Edit("", 12, true), "ABC");
  Keys().Push("abC\r");
  EXPECT_EQ(Edit("", 12, false), "abC");
}

TEST_F(LineEditor, CtrlYEmptiesTheField) {
  Keys().Push("\x19\r");
  EXPECT_EQ(Edit("OLD.TXT"), "");
  EXPECT_EQ(Field(), Shades(12));
}

TEST_F(LineEditor, OverwriteAtTheStart) {
  Ext(ScanCode::kIns);
  Ext(ScanCode::kHome);
  Keys().Push("AB\r");
  EXPECT_EQ(Edit("XYZ"), "ABZ");
  EXPECT_EQ(Field(), "ABZ" + Shades(9));
}

TEST_F(LineEditor, InsertInTheMiddleShiftsTheRest) {
  Ext(ScanCode::kHome);
  Ext(ScanCode::kRight);
  Keys().Push("Q\r");
  EXPECT_EQ(Edit("XYZ"), "XQYZ");
  EXPECT_EQ(Field(), "XQYZ" + Shades(8));
}

TEST_F(LineEditor, KeysThatCannotActBeep) {
  Ext(ScanCode::kHome);
  Ext(ScanCode::kLeft);  // at the start: beep, p stays 0
  Keys().Push("\b");     // at the start: beep
  Ext(ScanCode::kEnd);
  Ext(ScanCode::kRight);  // at the end: beep
  Ext(ScanCode::kHome);
  Keys().Push("Q\r");
  EXPECT_EQ(Edit("XYZ"), "QXYZ");
  EXPECT_EQ(Beeps(), 3);
}

TEST_F(LineEditor, DeleteUnderTheCursor) {
  Ext(ScanCode::kHome);
  Ext(ScanCode::kDel);
  Ext(ScanCode::kEnd);
  Ext(ScanCode::kDel);  // at the end: nothing
  Keys().Push("\r");
  EXPECT_EQ(Edit("XYZ"), "YZ");
  EXPECT_EQ(Field(), "YZ" + Shades(10));
  EXPECT_EQ(Beeps(), 0);
}

TEST_F(LineEditor, BackspaceInTheMiddle) {
  Ext(ScanCode::kLeft);
  Keys().Push("\b\r");
  EXPECT_EQ(Edit("ABCD"), "ABD");
  EXPECT_EQ(Field(), "ABD" + Shades(9));
}

TEST_F(LineEditor, CursorShapesAndEndState) {
  Ext(ScanCode::kIns);
  Keys().Push("\r");
  Edit("A");
  EXPECT_EQ(ThePlatform().Cursor, CursorShape::Hidden);
  EXPECT_EQ(TextAttr() & 0x70, 0);
  const MemoryDisplay& shown = dynamic_cast<MemoryDisplay&>(ThePlatform().Screen());
  // Shown at the wait for Enter: overwrite mode has the block cursor.
  EXPECT_EQ(shown.ShownCursor, CursorShape::Block);
  EXPECT_EQ(shown.ShownCursorColumn, 47);
  EXPECT_FALSE(ThePlatform().InsertState);
}

TEST_F(LineEditor, EveryKeyIsShownBeforeTheNextWait) {
  Keys().Push("N\r");
  Edit("OLD.TXT");
  const MemoryDisplay& shown = dynamic_cast<MemoryDisplay&>(ThePlatform().Screen());
  EXPECT_EQ(shown.Shown.At(46, 16).Ch, 'N');
  EXPECT_EQ(shown.Shown.At(47, 16).Ch, kShade);
  EXPECT_EQ(shown.ShownCursor, CursorShape::Normal);
  EXPECT_EQ(shown.ShownCursorColumn, 47);
}

TEST_F(LineEditor, ControlCharactersOtherThanTheEditKeysAreText) {
  Keys().Push("A\tB\r");
  EXPECT_EQ(Edit(""), "A\tB");
}

// Only the display is cut: Enter on a value nobody edited gives it back
// whole (cursor keys do not edit); the first edit works on what is shown.
TEST_F(LineEditor, LongInitialTextIsCutOnlyOnTheScreen) {
  Ext(ScanCode::kEnd);
  Keys().Push("\r");
  EXPECT_EQ(Edit("ABCDEFGHIJ", 4), "ABCDEFGHIJ");
  EXPECT_EQ(Field(4), "ABCD");
  EXPECT_EQ(ScreenChar(50, 16), ' ');

  Keys().Push("\r");
  EXPECT_EQ(Edit("-12345", 5), "-12345");

  Ext(ScanCode::kEnd);
  Keys().Push("\b\r");
  EXPECT_EQ(Edit("ABCDEFGHIJ", 4), "ABC");
}

// A field shows every byte of its value as a glyph: no control byte moves
// the cursor out of the field or rings the bell.
TEST_F(LineEditor, ControlBytesInTheValueShowAsGlyphs) {
  Keys().Push("\r");
  EXPECT_EQ(Edit("A\rB\nC\bD\aE", 12), "A\rB\nC\bD\aE");
  EXPECT_EQ(Field(), "A\rB\nC\bD\aE" + Shades(3));
  EXPECT_EQ(Beeps(), 0);
}

}  // namespace
