// TARNDOC on the in-memory screen with scripted keys. The key loop returns
// when the keys run out, so the screen it leaves is the one to check.
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "console/keys.h"
#include "console/platform/error_output.h"
#include "console/platform/keyboard.h"
#include "docviewer/manual_pager.h"
#include "docviewer/manual_topics.h"
#include "docviewer/tarndoc.h"
#include "support/console_fixture.h"
#include "support/screen_text.h"
#include "support/temp_dir.h"

namespace {

const std::string kUp{'\0', char(ScanCode::kUp)};
const std::string kDown{'\0', char(ScanCode::kDown)};
const std::string kPgUp{'\0', char(ScanCode::kPgUp)};
const std::string kPgDn{'\0', char(ScanCode::kPgDn)};
const std::string kEnter{char(KeyCode::kEnter)};
const std::string kEscape{char(KeyCode::kEscape)};

// The keys one after another, joined in one buffer.
std::string Typed(std::initializer_list<std::string_view> keys) {
  std::string typed;
  for (std::string_view key : keys) typed += key;
  return typed;
}

std::string Repeat(const std::string& key, int times) {
  std::string keys;
  for (int i = 0; i < times; ++i) keys += key;
  return keys;
}

// Line i (from 0) reads "Line i+1", so a row names the line it shows.
std::vector<std::string> NumberedLines(int count) {
  std::vector<std::string> lines;
  for (int i = 1; i <= count; ++i) lines.push_back("Line " + std::to_string(i));
  return lines;
}

std::string Trimmed(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::vector<uint8_t> ScreenBytes() {
  auto bytes = ThePlatform().Video().Bytes();
  return {bytes.begin(), bytes.end()};
}

class Viewer : public ConsoleTest {
 protected:
  // Shows the first page of the manual, then runs the key loop on the keys.
  ManualPager& Start(std::vector<std::string> lines, const std::string& keys) {
    pager_.emplace(std::move(lines));
    pager_->ShowPage(0);
    Press(keys);
    return *pager_;
  }
  void Press(const std::string& keys) {
    Keys().Push(keys);
    ViewManual(*pager_);
  }
  // Rows 2 to 24 show lines first to first + 22 (empty past the manual's end).
  void ExpectPage(int first, int lineCount, const std::string& label) {
    for (int row = 0; row < kPageLines; ++row) {
      int line = first + row;
      std::string want = line < lineCount ? "Line " + std::to_string(line + 1) : "";
      EXPECT_EQ(Trimmed(ScreenText(kTextTop + row)), want) << label << ", text row " << row + 1;
    }
  }
  MemoryDisplay& Display() { return dynamic_cast<MemoryDisplay&>(ThePlatform().Screen()); }

  std::optional<ManualPager> pager_;
};

}  // namespace

TEST_F(Viewer, ScrollingEdgeCases) {
  // 900 lines: the last index is 899, so the last page starts at 877. The
  // topics' lines come from the manual's one table, which moves them as the
  // manual grows.
  auto topicLine = [](std::string_view title) {
    for (const ManualTopic& topic : kManualTopics) {
      if (topic.Title == title) return topic.StartLine;
    }
    ADD_FAILURE() << "no topic " << title;
    return 1;
  };
  // "Closing", the last topic, then PgDn until within a page of the end.
  const int closingFirst = topicLine("Closing") - 1;
  const std::string toEnd =
      Typed({"F", kUp, kEnter, Repeat(kPgDn, (877 - closingFirst + 22) / 23)});
  struct Case {
    const char* name;
    std::string keys;
    int first;
  };
  for (const Case& c : {
           Case{"Up at the top does nothing", kUp, 0},
           Case{"Down scrolls one line", kDown, 1},
           Case{"Down, Down, Up", Typed({kDown, kDown, kUp}), 1},
           Case{"PgDn moves a page", kPgDn, 23},
           Case{"PgDn, PgDn, PgUp", Typed({kPgDn, kPgDn, kPgUp}), 23},
           Case{"PgUp with line 10 first scrolls to the top", Typed({Repeat(kDown, 10), kPgUp}), 0},
           Case{"PgUp with line 23 first scrolls to the top", Typed({kPgDn, kPgUp}), 0},
           Case{"PgUp at the top does nothing", kPgUp, 0},
           Case{"PgDn within a page of the end rolls to the last line", toEnd, 877},
           Case{"Down at the bottom does nothing", Typed({toEnd, kDown}), 877},
           Case{"PgDn at the bottom does nothing", Typed({toEnd, kPgDn}), 877},
           Case{"Up from the bottom", Typed({toEnd, kUp}), 876},
           Case{"Other extended keys are ignored", std::string{'\0', char(ScanCode::kHome)}, 0},
           Case{"Table Of Contents shows its line on",
                Typed({kPgDn, "f", Repeat(kDown, 3), kEnter}), topicLine("Table Of Contents") - 1},
           Case{"Down wraps from the last topic to the first", Typed({"F", kUp, kDown, kEnter}),
                topicLine("Disclaimer") - 1},
           Case{"Other keys in the search are ignored", Typed({"FX", kDown, kEnter}),
                topicLine("Introduction") - 1},
           Case{"Escape in the search keeps the page", Typed({kPgDn, "F", kDown, kEscape}), 23},
       }) {
    ManualPager& pager = Start(NumberedLines(900), c.keys);
    EXPECT_EQ(pager.First(), c.first) << c.name;
    EXPECT_EQ(pager.Last(), c.first + 22) << c.name;
    ExpectPage(c.first, 900, c.name);
  }
}

TEST_F(Viewer, SearchEscapeRestoresTheScreenByteForByte) {
  ManualPager& pager = Start(NumberedLines(300), kPgDn + kDown);
  const std::vector<uint8_t> before = ScreenBytes();
  Press("F" + kDown + kDown + kEscape);
  EXPECT_EQ(ScreenBytes(), before);
  EXPECT_EQ(pager.First(), 24);
  EXPECT_EQ(CurrentWindow().Top, kTextTop);
  EXPECT_EQ(CurrentWindow().Bottom, kTextBottom);
  // The page still scrolls from where it was.
  Press(kDown);
  EXPECT_EQ(pager.First(), 25);
  ExpectPage(25, 300, "after the search");
}

// Keys that run out inside the search leave its window on the screen.
TEST_F(Viewer, SearchWindowListsTheTopicsAndMovesTheBar) {
  Start(NumberedLines(100), "F");
  // The frame from 26,4 to 54,22 with its title and the hint on the bottom edge.
  EXPECT_EQ(ScreenChar(26, 4), 0xDA);
  EXPECT_EQ(ScreenText(4, 28, 37), "\xB4 Search \xC3");
  EXPECT_EQ(ScreenChar(54, 22), 0xD9);
  EXPECT_EQ(ScreenText(22, 28, 41), "Escape To Exit");
  EXPECT_EQ(ScreenAttr(28, 22), 0x1E);
  // Topic 1 highlighted: a blank and the title, blue on cyan, to column 53.
  EXPECT_EQ(Trimmed(ScreenText(5, 27, 53)), " Disclaimer");
  EXPECT_EQ(ScreenAttr(27, 5), 0x31);
  EXPECT_EQ(ScreenAttr(53, 5), 0x31);
  EXPECT_EQ(ScreenText(20, 28, 51), "Contacting Quenbrook(tm)");
  EXPECT_EQ(ScreenText(21, 28, 34), "Closing");
  EXPECT_EQ(ScreenAttr(28, 6), 0x03 + 0x10);
  Start(NumberedLines(100), "F" + kDown);
  EXPECT_EQ(ScreenAttr(27, 5), 0x13);
  EXPECT_EQ(ScreenAttr(53, 5), 0x13);
  EXPECT_EQ(ScreenAttr(40, 6), 0x31);
  Start(NumberedLines(100), "F" + kUp);
  EXPECT_EQ(ScreenAttr(27, 21), 0x31);  // from topic 1 up to topic 17
  EXPECT_EQ(ScreenAttr(27, 5), 0x13);
}

TEST_F(Viewer, ShortManualFillsWithEmptyRowsAndNeverScrolls) {
  Start(NumberedLines(5), "");
  const std::vector<uint8_t> before = ScreenBytes();
  Press(kUp + kDown + kPgUp + kPgDn);
  EXPECT_EQ(ScreenBytes(), before);
  EXPECT_EQ(pager_->First(), 0);
  ExpectPage(0, 5, "five lines");
}

TEST_F(Viewer, EachLineStartsInLightGreyAndItsCodesEndWithIt) {
  const std::string full(80, 'W');
  Start({"|12Red |17|14Yellow", "Grey", full, "After", "|15"}, "");
  EXPECT_EQ(ScreenText(2, 1, 16), "Red Yellow      ");
  EXPECT_EQ(ScreenAttr(1, 2), 0x0C);
  EXPECT_EQ(ScreenAttr(5, 2), 0x1E);
  EXPECT_EQ(ScreenAttr(1, 3), 0x07);
  EXPECT_EQ(ScreenAttr(5, 3) & 0x70, 0x00);  // the blue ended with the line before
  // Eighty characters fill their row; the next line still has its own.
  EXPECT_EQ(ScreenText(4), full);
  EXPECT_EQ(Trimmed(ScreenText(5)), "After");
  EXPECT_EQ(ScreenAttr(1, 5), 0x07);
}

TEST_F(Viewer, ScrolledInLinesStartInLightGreyToo) {
  std::vector<std::string> lines = NumberedLines(40);
  lines[23] = "|17|10Green";
  lines[24] = "Plain";
  ManualPager& pager = Start(lines, kDown + kDown);
  EXPECT_EQ(pager.First(), 2);
  EXPECT_EQ(Trimmed(ScreenText(23)), "Green");
  EXPECT_EQ(ScreenAttr(1, 23), 0x1A);
  EXPECT_EQ(Trimmed(ScreenText(24)), "Plain");
  EXPECT_EQ(ScreenAttr(1, 24), 0x07);
}

TEST_F(Viewer, WholeRunShowsTitleStatusAndFirstPageThenClears) {
  TempDir dir;
  std::string text;
  for (int i = 1; i <= 30; ++i) text += "Line " + std::to_string(i) + "\r\n";
  dir.WriteFile("TARNBEK.DOC", text);
  Keys().Push(kDown + "F" + kEscape);
  RunTarndoc();
  // The screen at the last key wait, before leaving.
  const VideoMemory& shown = Display().Shown;
  std::string title, status;
  for (int column = 1; column <= 80; ++column) {
    title += char(shown.At(column, 1).Ch);
    status += char(shown.At(column, 25).Ch);
  }
  EXPECT_EQ(title.substr(18, 40), "Quenbrook(tm) Documentation Viewer v1.00");
  EXPECT_EQ(Trimmed(title.substr(0, 18)), "");
  EXPECT_EQ(shown.At(19, 1).Attr, 0x1E);
  EXPECT_EQ(shown.At(1, 1).Attr & 0x70, 0x10);
  EXPECT_EQ(Trimmed(status),
            "       \x18,\x19,PgUp,PgDn To Scroll Text - F To Search Topics - Escape To Exit");
  EXPECT_EQ(shown.At(8, 25).Attr, 0x1F);
  EXPECT_EQ(shown.At(80, 25).Attr & 0x70, 0x10);
  std::string second;
  for (int column = 1; column <= 6; ++column) second += char(shown.At(column, 2).Ch);
  EXPECT_EQ(second, "Line 2");
  EXPECT_EQ(Display().ShownCursor, CursorShape::Hidden);
  // Leaving clears the screen in light grey and gives the cursor back.
  EXPECT_EQ(Trimmed(ScreenText(1)), "");
  EXPECT_EQ(Trimmed(ScreenText(2)), "");
  EXPECT_EQ(ScreenAttr(40, 12), 0x07);
  EXPECT_EQ(ThePlatform().Cursor, CursorShape::Normal);
}

TEST_F(Viewer, MissingManualIsReportedWithoutWaitingForAKey) {
  TempDir dir;
  TakeDiagnostics();
  Keys().Push("x");
  RunTarndoc(dir / "share/doc/tarnbek/TARNBEK.DOC");
  EXPECT_EQ(Trimmed(ScreenText(1)), "TARNBEK.DOC Not Found or Invalid...");
  EXPECT_EQ(ScreenAttr(1, 1), 0x07);
  EXPECT_EQ(Trimmed(ScreenText(25)), "");
  EXPECT_EQ(ThePlatform().Cursor, CursorShape::Normal);
  EXPECT_EQ(Keys().Left(), 1u);
  // Standard error, once the terminal is back, names both places.
  std::vector<std::string> kept = TakeDiagnostics();
  ASSERT_EQ(kept.size(), 1u);
  const std::string here = std::filesystem::path(dir / "TARNBEK.DOC").make_preferred().string();
  EXPECT_NE(kept[0].find(here), std::string::npos) << kept[0];
  EXPECT_NE(kept[0].find(dir / "share/doc/tarnbek/TARNBEK.DOC"), std::string::npos) << kept[0];
}

TEST_F(Viewer, WithoutAManualHereTheInstalledOneIsShown) {
  TempDir dir;
  dir.WriteFile("usr/share/doc/tarnbek/TARNBEK.DOC", "Installed manual\r\nsecond line\r\n");
  dir.MakeDirs("bbs");
  dir.Enter("bbs");
  TakeDiagnostics();
  RunTarndoc(dir / "usr/share/doc/tarnbek/TARNBEK.DOC");
  // The screen at the first key wait, before leaving.
  const VideoMemory& shown = Display().Shown;
  std::string first;
  for (int column = 1; column <= 16; ++column) first += char(shown.At(column, 2).Ch);
  EXPECT_EQ(first, "Installed manual");
  EXPECT_TRUE(TakeDiagnostics().empty());
}
