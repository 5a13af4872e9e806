// Hostile BBS data on the console: names, subjects and descriptions that
// hold escape sequences, CR, LF, backspace, bell, NUL and 8-bit bytes. The
// screen shows their glyphs and never obeys them; the log keeps one line
// per event.
#include <gtest/gtest.h>

#include <string>

#include "console/activity_log.h"
#include "console/crt.h"
#include "console/pipe_output.h"
#include "support/console_fixture.h"

namespace {

using namespace std::string_literals;

// An area description as a hostile BBS file may hold it.
const std::string kHostile = "|14A\r\nB\b\x07\x1b[2J\0\xff|07z"s;
// What reaches the cells: every byte but the two colour codes.
const std::string kShown = "A\r\nB\b\x07\x1b[2J\0\xffz"s;

class HostileStrings : public ConsoleTest {
 protected:
  MemoryDisplay& Display() { return dynamic_cast<MemoryDisplay&>(ThePlatform().Screen()); }
  std::string Row(int row, int left, int count) {
    std::string text;
    for (int column = left; column < left + count; ++column) text += char(CellAt(column, row).Ch);
    return text;
  }
};

}  // namespace

TEST_F(HostileStrings, DataShowsEveryControlByteAsItsGlyph) {
  SetWindow(10, 5, 30, 8);
  GotoXY(12, 6);
  WritePipedData(kHostile);
  EXPECT_EQ(Row(6, 12, int(kShown.size())), kShown);
  EXPECT_EQ(CellAt(12, 6).Attr, 0x0E);  // |14
  EXPECT_EQ(CellAt(12 + int(kShown.size()) - 2, 6).Attr, 0x0E);
  EXPECT_EQ(CellAt(12 + int(kShown.size()) - 1, 6).Attr, 0x07);  // |07 z
  EXPECT_EQ(WhereX(), 12 + int(kShown.size()));
  EXPECT_EQ(WhereY(), 6);
  EXPECT_EQ(Display().Beeps, 0);
  EXPECT_EQ(Row(5, 10, 21), std::string(21, ' '));  // nothing scrolled
}

TEST_F(HostileStrings, DataStillWrapsAndScrollsInsideItsWindow) {
  SetWindow(10, 5, 14, 6);
  GotoXY(10, 6);
  WriteData("12345\r\n\r\n");  // a full row, then four glyphs on the row that scrolled in
  EXPECT_EQ(Row(5, 10, 5), "12345");
  EXPECT_EQ(Row(6, 10, 5), "\r\n\r\n ");
  EXPECT_EQ(WhereX(), 14);
  EXPECT_EQ(WhereY(), 6);
}

TEST_F(HostileStrings, ProgramTextKeepsItsTeletypeControls) {
  SetWindow(1, 1, 80, 25);
  WritePiped("ab\rc\nd\b\x07");
  EXPECT_EQ(Row(1, 1, 2), "cb");
  EXPECT_EQ(Row(2, 1, 2), " d");
  EXPECT_EQ(WhereX(), 2);
  EXPECT_EQ(Display().Beeps, 1);
}

TEST_F(HostileStrings, TranscriptHoldsGlyphsOnly) {
  std::string all;
  for (int ch = 0; ch < 256; ++ch) all += char(ch);
  WritePipedData("Area: " + kHostile + all);
  WriteLineEnd();
  ThePlatform().Close();
  // One line per line end of the program, whatever the data held.
  ASSERT_FALSE(Display().Lines.empty());
  for (const std::string& line : Display().Lines) {
    for (unsigned char ch : line) EXPECT_TRUE(ch >= 0x20 && ch != 0x7F) << int(ch);
  }
  std::string joined;
  for (const std::string& line : Display().Lines) joined += line;
  EXPECT_NE(joined.find("\u2190[2J"s), std::string::npos);      // ESC [ 2 J as a left arrow
  EXPECT_NE(joined.find("\u266A\u25D9B"s), std::string::npos);  // CR LF as their glyphs
}

TEST(HostileLogLine, ControlBytesBecomeBlanksAndEightBitBytesStay) {
  struct Case {
    std::string text, want;
  };
  const Case cases[] = {
      {"Imported A\r\nB", "Imported A  B"},
      {"\x1b[2J\x1b]0;owned\x07", " [2J ]0;owned "},
      {"NUL\0in\x7fname"s, "NUL in name"},
      {"Caf\x82 \xe9t\xff", "Caf\x82 \xe9t\xff"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LogLine('#', c.text, true, true, 9, 3, 7), "# 09:03:07 " + c.want) << c.want;
  }
}
