// Where the in-memory screen is shown. The base class is headless mode:
// nothing is drawn, and teletype text becomes plain lines on standard
// output, with the screen rows that changed otherwise at each wait, spelled
// in the reader's character set; a batch run prints its report instead. Each host's console backend
// shows the screen in a terminal or console window; tests use a backend that only remembers what
// happened.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "console/platform/cp437.h"
#include "console/platform/video.h"

class Display {
 public:
  // The transcript goes to `transcript` (nullptr: nowhere), each line
  // spelled in `charset` and ended by `lineEnd`.
  explicit Display(std::FILE* transcript = stdout, OutputCharset charset = OutputCharset::Utf8(),
                   std::string lineEnd = "\n")
      : transcript_(transcript), charset_(std::move(charset)), lineEnd_(std::move(lineEnd)) {}
  virtual ~Display();

  // Show the screen as it is now. Called at the waits (key wait, pauses, the
  // end), never while drawing; a terminal backend sends only changed cells.
  // The headless base class only pushes the transcript out.
  virtual void Flush(const VideoMemory& video, int cursorColumn, int cursorRow, CursorShape shape);
  // One character of teletype output, written at the given screen row and
  // column (0: the column after the last one).
  virtual void Teletype(uint8_t ch, int row, int column = 0);
  // A line end (CR LF or LF) of teletype output.
  virtual void TeletypeLineEnd();
  // A rectangle of the screen (columns and rows from 1) is about to move up
  // or down by `lines`; a count of its height or more blanks it. `before`
  // is the screen as it stands.
  virtual void Scrolling(const VideoMemory& before, bool up, int lines, int top, int bottom,
                         int left, int right);
  // What the screen shows now is furniture (the backdrop): the transcript
  // takes it as told and prints only what changes on it.
  virtual void TakeAsTold(const VideoMemory& video);
  // A window is about to be drawn over the rectangle: what changed on the
  // screen is told first, and what the window hides is no news.
  virtual void Covering(const VideoMemory& before, int left, int top, int right, int bottom);
  virtual void Beep() {}
  virtual bool Headless() const { return true; }
  // The program is ending: give the terminal back. The base class ends the
  // transcript's last line.
  virtual void Close(const VideoMemory& video);

  // A batch run's report (console/report.h) takes the transcript's place
  // from here on: the text of the screens is no longer printed, only the
  // report's lines. A terminal backend shows its screens as ever.
  void StartReport();
  // One line of the report (CP437 text), printed whole in headless mode.
  void Report(const std::string& line);

 protected:
  void EndTranscriptLine();
  // One finished, non-blank transcript line (CP437, trailing blanks cut).
  virtual void PrintLine(const std::string& line);
  // The line in the reader's character set, without its line end.
  std::string Spelled(const std::string& line) const { return charset_.Spell(line); }
  // Writes spelled text to the transcript. A write refused because the
  // reader has gone (a closed pipe: `| head`) asks the run to stop, as
  // SIGTERM does, and nothing more is written.
  virtual void WriteTranscript(std::string_view text);
  // The transcript at a wait and at the end: every screen row whose text
  // changed since the transcript last told it (a status field, a count, a
  // progress bar written straight into screen memory) is printed whole, as
  // text without frame glyphs, so the reader sees each label with the value
  // it ended with. Teletype lines have been told as they were written.
  void TranscribeChangedRows(const VideoMemory& video, bool atWait = true);

 private:
  void TranscriptFailed(int error);

  std::FILE* transcript_;
  OutputCharset charset_;
  std::string lineEnd_;
  bool readerGone_ = false;  // a write found standard output closed
  bool reportOnly_ = false;  // a batch run's report replaces the transcript
  // The characters of the screen as the transcript has told them.
  std::array<uint8_t, kScreenCells> told_ = Blank();
  static std::array<uint8_t, kScreenCells> Blank();
  std::string line_;  // CP437 bytes of the transcript line being built
  int lineRow_ = 0;
  int nextColumn_ = 0;  // where the line's text would go on; 0 unknown
};

// A display for tests: the transcript goes into Lines (as UTF-8 unless told
// otherwise, as it would reach standard output), and the flushes, beeps and
// the screen last shown are remembered. Headless unless told otherwise, so a
// test can also play the terminal (then pauses are really taken, on the
// test's clock).
class MemoryDisplay : public Display {
 public:
  explicit MemoryDisplay(bool headless = true, OutputCharset charset = OutputCharset::Utf8())
      : Display(nullptr, std::move(charset)), headless_(headless) {}
  void Flush(const VideoMemory& video, int cursorColumn, int cursorRow, CursorShape shape) override;
  void Beep() override { ++Beeps; }
  bool Headless() const override { return headless_; }
  // A test that plays the terminal gets no transcript of the screen.
  void Close(const VideoMemory& video) override;

  std::vector<std::string> Lines;
  int Flushes = 0;
  int Beeps = 0;
  bool Closed = false;
  VideoMemory Shown;  // the screen as of the last flush
  int ShownCursorColumn = 1, ShownCursorRow = 1;
  CursorShape ShownCursor = CursorShape::Normal;

 protected:
  void PrintLine(const std::string& line) override;

 private:
  bool headless_;
};

// The terminal backend; nullptr when the terminal cannot be set up.
std::unique_ptr<Display> MakeTerminalDisplay();

// Gives the terminal back from a signal handler or a dying process: resets
// the terminal modes and leaves the full-screen mode with async-signal-safe
// calls only. Does nothing when no terminal backend is active.
void EmergencyRestoreTerminal();

// The rows of a final screen that are not blank, trailing blanks cut, in
// the character set given, for printing in the shell after the terminal
// backend closes, the way the last words stayed on a DOS screen.
std::vector<std::string> VisibleRows(const VideoMemory& video, const OutputCharset& charset);

// How an attribute byte is shown on a curses terminal. Pair is the colour
// pair to use; Foreground and Background are that pair's curses colours.
enum class TerminalColours { None, Eight, Sixteen };
struct CellLook {
  short Pair = 0;
  short Foreground = 7;
  short Background = 0;
  bool Bold = false;
  bool Blink = false;
  bool Reverse = false;  // only without colours: a coloured background
  bool operator==(const CellLook&) const = default;
};
// Which scheme a terminal with this many colours and colour pairs can use.
TerminalColours ChooseTerminalColours(bool hasColours, int colours, int colourPairs);
CellLook LookOfAttribute(uint8_t attr, TerminalColours colours);
