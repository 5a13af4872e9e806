// Headless mode's transcript: teletype text as plain UTF-8 lines.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "console/platform/display.h"

namespace {

// One piece of teletype output: a character at a row, or a line end (row 0).
struct Out {
  uint8_t ch;
  int row;
};
constexpr Out kLineEnd{0, 0};

std::vector<Out> Text(std::string_view text, int row) {
  std::vector<Out> out;
  for (unsigned char ch : text) out.push_back({ch, row});
  return out;
}

// What the base display prints for the teletype output, up to and including Close.
std::string Transcript(const std::vector<std::vector<Out>>& pieces) {
  std::FILE* file = std::tmpfile();
  {
    Display display(file);
    for (const auto& piece : pieces) {
      for (Out out : piece) {
        if (out.row == 0)
          display.TeletypeLineEnd();
        else
          display.Teletype(out.ch, out.row);
      }
    }
    display.Close(VideoMemory{});
  }
  std::rewind(file);
  std::string text;
  for (int ch; (ch = std::fgetc(file)) != EOF;) text += char(ch);
  std::fclose(file);
  return text;
}

TEST(Transcript, LineEndsAndRowChangesStartNewLines) {
  EXPECT_EQ(Transcript({Text("Packing GENERAL", 5), {kLineEnd}, Text("Done", 6), {kLineEnd}}),
            "Packing GENERAL\nDone\n");
  // No line end, but the cursor went to another row (a GotoXY).
  EXPECT_EQ(Transcript({Text("Area:", 3), Text("Purged 12", 10)}), "Area:\nPurged 12\n");
  // Back on the same row after a line end is a new line too.
  EXPECT_EQ(Transcript({Text("one", 25), {kLineEnd}, Text("two", 25)}), "one\ntwo\n");
}

// The same row, written at columns: back over earlier text (a counter shown
// in the same place) starts a new line; a jump forward leaves one blank.
TEST(Transcript, ColumnsAlongOneRow) {
  std::FILE* file = std::tmpfile();
  {
    Display display(file);
    auto write = [&](std::string_view text, int row, int column) {
      for (unsigned char ch : text) display.Teletype(ch, row, column++);
    };
    write("BARON(1)", 13, 5);
    write("BARON(2)", 13, 5);
    write("Total", 13, 20);
    write("Areas", 13, 26);
    write("40", 13, 40);
    display.Close(VideoMemory{});
  }
  std::rewind(file);
  std::string text;
  for (int ch; (ch = std::fgetc(file)) != EOF;) text += char(ch);
  std::fclose(file);
  EXPECT_EQ(text, "BARON(1)\nBARON(2) Total Areas 40\n");
}

TEST(Transcript, BlankLinesAreNotPrinted) {
  EXPECT_EQ(Transcript({{kLineEnd},
                        Text("   ", 2),
                        {kLineEnd},
                        Text("x", 3),
                        {kLineEnd},
                        {kLineEnd},
                        Text("  ", 9)}),
            "x\n");
  EXPECT_EQ(Transcript({}), "");
}

TEST(Transcript, TrailingBlanksAreCut) {
  EXPECT_EQ(Transcript({Text("  Exiting With Errorlevel 0     ", 24)}),
            "  Exiting With Errorlevel 0\n");
}

TEST(Transcript, EveryByteShowsAsItsGlyph) {
  struct Case {
    std::string_view cp437;
    std::string_view utf8;
  };
  for (const Case& c :
       {Case{"\x01\x1B\x7F", "☺←⌂"}, Case{"\xC9\xCD\xBB", "╔═╗"}, Case{"caf\x82", "café"},
        Case{"\x07\x08\x0A\x0D", "•◘◙♪"}, Case{"\xB0\xDB", "░█"}}) {
    EXPECT_EQ(Transcript({Text(c.cp437, 1)}), std::string(c.utf8) + "\n") << c.utf8;
  }
}

TEST(Transcript, MemoryDisplayKeepsLinesFlushesAndBeeps) {
  MemoryDisplay display;
  for (unsigned char ch : std::string_view("Caf\x82")) display.Teletype(ch, 2);
  display.TeletypeLineEnd();
  VideoMemory video;
  video.Put(1, 1, {'Q', 0x1F});
  display.Flush(video, 3, 4, CursorShape::Block);
  display.Beep();
  display.Teletype('z', 7);
  display.Close(video);
  // The Q went straight into screen memory: the flush tells it.
  EXPECT_EQ(display.Lines, (std::vector<std::string>{"Café", "Q", "z"}));
  EXPECT_EQ(display.Flushes, 1);
  EXPECT_EQ(display.Beeps, 1);
  EXPECT_TRUE(display.Closed);
  EXPECT_EQ(display.Shown.At(1, 1), (Cell{'Q', 0x1F}));
  EXPECT_EQ(display.ShownCursorRow, 4);
  EXPECT_EQ(display.ShownCursor, CursorShape::Block);
  EXPECT_TRUE(display.Headless());
  EXPECT_FALSE(MemoryDisplay(false).Headless());
}

TEST(VisibleRows, NonBlankRowsTrimmed) {
  VideoMemory video;
  auto write = [&video](int row, std::string_view text) {
    int column = 1;
    for (unsigned char ch : text) video.Put(column++, row, {ch, 0x07});
  };
  write(1, "\xC9\xCD\xBB");
  write(3, "   ");
  write(25, " Exiting With Errorlevel 0");
  EXPECT_EQ(VisibleRows(video, true),
            (std::vector<std::string>{"╔═╗", " Exiting With Errorlevel 0"}));
  EXPECT_EQ(VisibleRows(video, false),
            (std::vector<std::string>{"+-+", " Exiting With Errorlevel 0"}));
}

}  // namespace
