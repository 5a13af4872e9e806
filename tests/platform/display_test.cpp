// Headless mode's transcript: teletype text as plain lines in the reader's
// character set.
#include <fcntl.h>
#include <gtest/gtest.h>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include <csignal>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "console/platform/cp437.h"
#include "console/platform/display.h"
#include "console/platform/stop_request.h"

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
  EXPECT_EQ(VisibleRows(video, OutputCharset::Utf8()),
            (std::vector<std::string>{"╔═╗", " Exiting With Errorlevel 0"}));
  EXPECT_EQ(VisibleRows(video, OutputCharset::Ascii()),
            (std::vector<std::string>{"+=+", " Exiting With Errorlevel 0"}));
}

}  // namespace

namespace {

// Without UTF-8, what the screens draw stays readable in ASCII: a field's
// light shade is not the progress bar's full block, double lines are not
// single ones.
TEST(AsciiStandIns, FieldsBarsAndFrames) {
  auto ascii = [](std::string_view cp437) {
    std::string out;
    for (unsigned char ch : cp437) out += AsciiStandIn(ch);
    return out;
  };
  struct Case {
    std::string cp437, want;
  };
  for (const Case& c : {
           Case{"TARNBEK.LOG\xB0\xB0\xB0", "TARNBEK.LOG..."},         // an edit field
           Case{"\xDB\xDB\xDB\xB0\xB0", "###.."},                     // a progress bar
           Case{"\xC9\xCD\xB5 Title \xC6\xCD\xBB", "+=+ Title +=+"},  // a double frame
           Case{"\xDA\xC4\xBF\xB3 \xB3\xC0\xC4\xD9", "+-+| |+-+"},    // a single frame
           Case{"\xB1\xB1[\xFE] None", "::[*] None"},                 // backdrop and mark
           Case{"\x18,\x19,PgUp", "^,v,PgUp"},                        // TARNDOC's keys
           Case{"Caf\x82 M\x81ller \xA5", "Cafe Muller N"},           // accented letters
           Case{"\xE0\xF8", "??"},                                    // the rest
       }) {
    EXPECT_EQ(ascii(c.cp437), c.want) << testing::PrintToString(c.cp437);
  }
}

}  // namespace

// The console's side of a headless run: teletype text goes onto the screen
// and to the display, status fields only onto the screen.
class ScreenTranscript : public testing::Test {
 protected:
  void Teletype(std::string_view text, int column, int row) {
    for (unsigned char ch : text) {
      video.Put(column, row, {ch, 0x1F});
      display.Teletype(ch, row, column++);
    }
  }
  void Put(std::string_view text, int column, int row) {
    for (unsigned char ch : text) video.Put(column++, row, {ch, 0x1C});
  }
  // A framed window as DrawFrame leaves it, the title told as teletype.
  void Frame(std::string_view title, int left, int top, int right, int bottom) {
    display.Covering(video, left, top, right, bottom);
    for (int row = top; row <= bottom; ++row) {
      for (int column = left; column <= right; ++column) {
        video.Put(column, row, {FrameGlyph(column, row, left, top, right, bottom), 0x19});
      }
    }
    Teletype("\xB4 " + std::string(title) + " \xC3", left + 2, top);
  }
  // The single-line box's CP437 character at a cell of the window, blank inside.
  static uint8_t FrameGlyph(int column, int row, int left, int top, int right, int bottom) {
    const bool edgeRow = row == top || row == bottom;
    const bool edgeColumn = column == left || column == right;
    if (edgeRow && edgeColumn) {
      if (row == top) return column == left ? 0xDA : 0xBF;
      return column == left ? 0xC0 : 0xD9;
    }
    if (edgeRow) return 0xC4;
    return edgeColumn ? 0xB3 : ' ';
  }
  std::vector<std::string> Flush() {
    const size_t before = display.Lines.size();
    display.Flush(video, 1, 1, CursorShape::Hidden);
    return {display.Lines.begin() + std::ptrdiff_t(before), display.Lines.end()};
  }
  MemoryDisplay display;
  VideoMemory video;
};

TEST_F(ScreenTranscript, StatusFieldsShowWithTheirLabelsWhenTheyChanged) {
  Frame("Statistics", 49, 12, 76, 19);
  Put("Areas       : ", 51, 14);
  Put("0", 65, 14);
  Put("Total Del'd : ", 51, 15);
  Put("0", 65, 15);
  Put("27", 65, 14);  // the value it ends with
  EXPECT_EQ(Flush(),
            (std::vector<std::string>{"┤ Statistics ├", "Areas       : 27", "Total Del'd : 0"}));
  EXPECT_EQ(Flush(), std::vector<std::string>{});  // told once
  Put("10", 65, 15);
  EXPECT_EQ(Flush(), std::vector<std::string>{"Total Del'd : 10"});
}

TEST_F(ScreenTranscript, WindowsSideBySideAndUnlabelledFieldsGetTheTitle) {
  Frame("Processing Area", 3, 7, 44, 9);
  Frame("File", 49, 7, 76, 9);
  Teletype("FidoNews", 5, 8);  // the running line of the area, told already
  display.TeletypeLineEnd();
  Put("...\\ECHO\\12.MSG", 51, 8);
  Frame("Last Twit Found", 3, 12, 44, 14);  // tells the file field first
  Put("FLAME WARRIOR(3)", 5, 13);
  Put("Areas       : 27", 51, 13);  // a field beside it, in no window
  Flush();
  EXPECT_EQ(display.Lines,
            (std::vector<std::string>{"┤ Processing Area ├ ┤ File ├", "FidoNews",
                                      "File: ...\\ECHO\\12.MSG", "┤ Last Twit Found ├",
                                      "Last Twit Found: FLAME WARRIOR(3)   Areas       : 27"}));
}

TEST_F(ScreenTranscript, TeletypeLinesAreNotToldTwiceAfterAScroll) {
  for (int row = 7; row <= 9; ++row) {
    Teletype("Processing: area " + std::to_string(row), 3, row);
    display.TeletypeLineEnd();
  }
  // The window scrolls up one line, as the console moves the screen.
  display.Scrolling(video, true, 1, 7, 9, 3, 79);
  for (int row = 7; row <= 8; ++row) {
    for (int column = 3; column <= 79; ++column) video.Put(column, row, video.At(column, row + 1));
  }
  for (int column = 3; column <= 79; ++column) video.Put(column, 9, {' ', 0x1F});
  Teletype("Processing: area 10", 3, 9);
  display.TeletypeLineEnd();
  EXPECT_EQ(Flush(), std::vector<std::string>{});
  EXPECT_EQ(display.Lines.size(), 4u);
}

TEST_F(ScreenTranscript, AWindowOverUntoldFieldsTellsThemFirst) {
  Put("Marked : 6", 10, 12);
  Teletype("told", 10, 13);
  display.TeletypeLineEnd();
  Frame("Totals", 5, 10, 50, 18);
  EXPECT_EQ(display.Lines, (std::vector<std::string>{"told", "Marked : 6"}));
  // The title, and nothing of what the window hides.
  EXPECT_EQ(Flush(), std::vector<std::string>{"┤ Totals ├"});
}

TEST_F(ScreenTranscript, FurnitureIsNeverTold) {
  Put("Tarnbek - v2.01 - For Use With Renegade BBS Software", 2, 2);
  for (int column = 1; column <= 80; ++column) Put("\xB1", column, 6);
  display.TakeAsTold(video);
  EXPECT_EQ(Flush(), std::vector<std::string>{});
  Put("News", 30, 20);
  EXPECT_EQ(Flush(), std::vector<std::string>{"News"});
}

// The transcript is spelled in the reader's character set: UTF-8, or ASCII
// stand-ins where the locale is not UTF-8 (cron's C locale), or a code page;
// never a control byte, whatever the screen held.
TEST(TranscriptCharset, EachSetSpellsTheScreen) {
  const std::string line = "\xDA\xC4 Done \xDB\xDB\xB0 \x01\x1B\x07 Caf\x82";
  struct Case {
    const char* name;
    OutputCharset charset;
    std::string want;
  };
  // A code page that has the ASCII letters and the blocks but neither the
  // frames nor the accents, and would spell ☺ as a control byte.
  auto partial = [](char32_t ch) -> std::optional<std::string> {
    if (ch < 0x80) return std::string(1, char(ch));
    if (ch == 0x2588) return std::string("\xDB");
    if (ch == 0x263A) return std::string("\x01");
    return std::nullopt;
  };
  for (const Case& c : {
           Case{"UTF-8", OutputCharset::Utf8(), "┌─ Done ██░ ☺←• Café"},
           Case{"ASCII", OutputCharset::Ascii(), "+- Done ##. ?<. Cafe"},
           Case{"code page", OutputCharset::Encoded(partial), "+- Done \xDB\xDB. ?<. Cafe"},
       }) {
    MemoryDisplay display(true, c.charset);
    for (unsigned char ch : line) display.Teletype(ch, 1);
    display.Close(VideoMemory{});
    EXPECT_EQ(display.Lines, std::vector<std::string>{c.want}) << c.name;
  }
}

// A reader that has gone (`| head -c1`) makes the first failed write a stop
// request, as SIGTERM is: the run then ends at its next safe point, through
// its exit sequence. Nothing more is written.
TEST(TranscriptOutput, AClosedPipeAsksTheRunToStop) {
#ifndef _WIN32
  std::signal(SIGPIPE, SIG_IGN);  // as the program has it
#endif
  int fds[2] = {-1, -1};
#ifdef _WIN32
  ASSERT_EQ(_pipe(fds, 4096, _O_BINARY), 0);
#else
  ASSERT_EQ(pipe(fds), 0);
#endif
  close(fds[0]);
  std::FILE* out = fdopen(fds[1], "wb");
  ASSERT_NE(out, nullptr);
  AcceptStopRequests();
  ResetStopRequest();
  {
    Display display(out);
    for (unsigned char ch : std::string("Processing: General")) display.Teletype(ch, 7);
    display.TeletypeLineEnd();
    EXPECT_FALSE(StopPending());  // still in the buffer
    display.Flush(VideoMemory{}, 1, 1, CursorShape::Normal);
    EXPECT_TRUE(StopPending());
    try {
      StopIfRequested();
      ADD_FAILURE() << "no stop";
    } catch (const StopRequested& stop) {
      EXPECT_EQ(stop.Signal, kStopOutputClosed);
      EXPECT_EQ(StopLogText(stop.Signal), "Stopped: standard output closed");
    }
    display.Close(VideoMemory{});
  }
  std::fclose(out);
  ResetStopRequest();
#ifndef _WIN32
  std::signal(SIGPIPE, SIG_DFL);
#endif
}
