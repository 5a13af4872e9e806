// The screen in a terminal, through ncursesw. The programs draw into the
// in-memory 80x25 screen; at the waits it is sent here, cell by cell where it
// changed, at the terminal's top left.

#include <langinfo.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>

#include "console/platform/cp437.h"
#include "console/platform/display.h"
#include "console/platform/error_output.h"
#include "console/platform/keyboard.h"
#include "console/platform/posix/host.h"

// Without its pseudo-function macros: "clear" and "erase" stay string methods.
#define NCURSES_NOMACROS
#include <ncurses.h>
#include <term.h>

namespace {

// The PC numbers its colours blue-green-red from bit 0 up; curses numbers
// them red-green-blue. BIOS 1 (blue) is curses 4, BIOS 4 (red) is curses 1.
constexpr short kBiosToCurses[8] = {
    COLOR_BLACK,    // 0 black
    COLOR_BLUE,     // 1 blue
    COLOR_GREEN,    // 2 green
    COLOR_CYAN,     // 3 cyan
    COLOR_RED,      // 4 red
    COLOR_MAGENTA,  // 5 magenta
    COLOR_YELLOW,   // 6 brown (dark yellow)
    COLOR_WHITE,    // 7 light grey
};

// What a signal handler needs to give the terminal back: the shell's modes
// and the terminal's own strings for leaving full-screen mode, looked up
// while it was safe to.
struct EmergencyState {
  termios shellModes{};
  bool haveShellModes = false;
  char reset[256] = {};
  size_t resetLength = 0;
  volatile sig_atomic_t active = 0;
} emergency;

// Whether tigetstr() gave a string: it answers (char*)-1 for a name that is
// not a string capability.
bool IsCapabilityText(const char* text) {
  return text != nullptr &&
         text != reinterpret_cast<const char*>(-1);  // NOLINT(performance-no-int-to-ptr)
}

// Appends a terminfo string without its padding ("$<5>"), which only curses'
// own output routine understands.
void AppendCapability(const char* name) {
  const char* text = tigetstr(name);
  if (!IsCapabilityText(text)) return;
  for (const char* at = text; *at; ++at) {
    if (at[0] == '$' && at[1] == '<') {
      while (*at && *at != '>') ++at;
      if (!*at) break;
      continue;
    }
    if (emergency.resetLength + 1 < sizeof emergency.reset) {
      emergency.reset[emergency.resetLength++] = *at;
    }
  }
}

// Whether the terminal can show a full screen at all: it is known to
// terminfo and can move the cursor anywhere. Asked of terminfo alone, because
// a newterm() that fails cannot be cleaned up after. When it cannot, says on
// standard error why and what to set, since the run goes on headless.
bool FullScreenTerminal() {
  const char* term = std::getenv("TERM");
  std::string why;
  int error = 0;
  if (term == nullptr || *term == 0) {
    why = "TERM is not set";
  } else if (setupterm(nullptr, STDOUT_FILENO, &error) != OK) {
    why = "TERM=" + std::string(term) + " is not a terminal type known to terminfo";
  } else {
    const char* moveCursor = tigetstr("cup");
    bool usable = IsCapabilityText(moveCursor);
    del_curterm(cur_term);
    if (usable) return true;
    why = "TERM=" + std::string(term) + " cannot show a full screen";
  }
  WriteErrorLine(std::string(program_invocation_short_name) + ": " + why +
                 "; running headless (the screen written as plain lines, keys read one at a time);"
                 " set TERM to the terminal's type, for example TERM=xterm-256color");
  return false;
}

void PrepareEmergency() {
  emergency.resetLength = 0;
  for (const char* name : {"sgr0", "cnorm", "rmkx", "rmcup"}) AppendCapability(name);
  emergency.active = 1;
}

class TerminalDisplay : public Display {
 public:
  TerminalDisplay(SCREEN* screen, TerminalColours colours, bool utf8)
      : screen_(screen), colours_(colours), utf8_(utf8) {}
  ~TerminalDisplay() override { Shut(); }

  void Flush(const VideoMemory& video, int cursorColumn, int cursorRow, CursorShape shape) override;
  void Teletype(uint8_t, int, int) override {}  // the screen itself shows it
  void TeletypeLineEnd() override {}
  void Scrolling(const VideoMemory&, bool, int, int, int, int, int) override {}
  void TakeAsTold(const VideoMemory&) override {}
  void Covering(const VideoMemory&, int, int, int, int) override {}
  void Beep() override { beep(); }
  bool Headless() const override { return false; }
  void Close(const VideoMemory& video) override;

 private:
  void PutCell(int column, int row, Cell cell);
  void ShowSizeNotice();
  void PlaceCursor(int column, int row, CursorShape shape);
  void Shut();

  SCREEN* screen_;
  TerminalColours colours_;
  bool utf8_;
  VideoMemory shown_;            // the screen as last sent
  bool shownValid_ = false;      // false: send every cell next time
  int lines_ = 0, columns_ = 0;  // the terminal's size when last sent
  int cursorVisibility_ = -1;
  bool closed_ = false;
};

void TerminalDisplay::Flush(const VideoMemory& video, int cursorColumn, int cursorRow,
                            CursorShape shape) {
  if (closed_) return;
  if (LINES != lines_ || COLS != columns_) {
    lines_ = LINES, columns_ = COLS;
    shownValid_ = false;
  }
  if (lines_ < kScreenRows || columns_ < kScreenColumns) {
    ShowSizeNotice();
    return;
  }
  if (!shownValid_) werase(stdscr);  // also clears a notice or an old, larger picture
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      Cell cell = video.At(column, row);
      if (shownValid_ && shown_.At(column, row) == cell) continue;
      PutCell(column, row, cell);
      shown_.Put(column, row, cell);
    }
  }
  shownValid_ = true;
  PlaceCursor(cursorColumn, cursorRow, shape);
  wnoutrefresh(stdscr);
  doupdate();
}

void TerminalDisplay::PutCell(int column, int row, Cell cell) {
  CellLook look = LookOfAttribute(cell.Attr, colours_);
  attr_t attrs = A_NORMAL;
  if (look.Bold) attrs |= A_BOLD;
  if (look.Blink) attrs |= A_BLINK;
  if (look.Reverse) attrs |= A_REVERSE;
  wchar_t text[2] = {utf8_ ? wchar_t(Cp437ToUnicode(cell.Ch)) : wchar_t(AsciiStandIn(cell.Ch)), 0};
  cchar_t glyph;
  setcchar(&glyph, text, attrs, look.Pair, nullptr);
  // The bottom right cell cannot move the cursor on and reports an error;
  // the character is there all the same.
  mvwadd_wch(stdscr, row - 1, column - 1, &glyph);
}

void TerminalDisplay::ShowSizeNotice() {
  static constexpr const char* kNotice[] = {"Please make this", "terminal at least",
                                            "80 columns wide", "and 25 rows high."};
  werase(stdscr);
  int row = 0;
  for (const char* line : kNotice) mvwaddnstr(stdscr, row++, 0, line, columns_);
  PlaceCursor(0, 0, CursorShape::Hidden);
  wnoutrefresh(stdscr);
  doupdate();
  shownValid_ = false;
}

void TerminalDisplay::PlaceCursor(int column, int row, CursorShape shape) {
  int visibility = !VideoMemory::Inside(column, row) ? 0
                   : shape == CursorShape::Hidden    ? 0
                   : shape == CursorShape::Block     ? 2
                                                     : 1;
  if (visibility != cursorVisibility_) {
    // Not every terminal has a very visible cursor; the normal one will do.
    if (curs_set(visibility) == ERR && visibility == 2) curs_set(1);
    cursorVisibility_ = visibility;
  }
  if (visibility) wmove(stdscr, row - 1, column - 1);
}

void TerminalDisplay::Close(const VideoMemory& video) {
  if (closed_) return;
  Shut();
  // Leaving full-screen mode brings back the shell's screen. Print what the
  // program's screen said last, so its closing words stay visible as they
  // did on DOS.
  for (const std::string& row :
       VisibleRows(video, utf8_ ? OutputCharset::Utf8() : OutputCharset::Ascii())) {
    std::fputs(row.c_str(), stdout);
    std::fputc('\n', stdout);
  }
  std::fflush(stdout);
}

void TerminalDisplay::Shut() {
  if (closed_) return;
  closed_ = true;
  emergency.active = 0;
  endwin();
  delscreen(screen_);
}

}  // namespace

TerminalColours ChooseTerminalColours(bool hasColours, int colours, int colourPairs) {
  if (!hasColours) return TerminalColours::None;
  if (colours >= 16 && colourPairs >= 129) return TerminalColours::Sixteen;
  if (colours >= 8 && colourPairs >= 64) return TerminalColours::Eight;
  return TerminalColours::None;
}

CellLook LookOfAttribute(uint8_t attr, TerminalColours colours) {
  int fg = attr & 0x0F, bg = attr >> 4 & 0x07;
  bool bright = fg & 0x08;
  CellLook look;
  look.Blink = attr & 0x80;
  switch (colours) {
    case TerminalColours::Sixteen:
      // Pairs 1-128, one for each foreground on each background; pair 0 is
      // the terminal's default and stays out of it.
      look.Foreground = short(kBiosToCurses[fg & 7] + (bright ? 8 : 0));
      look.Background = kBiosToCurses[bg];
      look.Pair = short(1 + bg * 16 + fg);
      break;
    case TerminalColours::Eight:
      // 64 pairs, bright foregrounds in bold. Pair 0 cannot be changed but
      // is made light grey on black (assume_default_colors), so it serves
      // attribute 07h; black on black takes the number 07h would have had.
      look.Foreground = kBiosToCurses[fg & 7];
      look.Background = kBiosToCurses[bg];
      look.Bold = bright;
      look.Pair = short(bg * 8 + ((fg & 7) ^ 7));
      break;
    case TerminalColours::None:
      look.Bold = bright;
      look.Reverse = bg != 0;  // the bar and the frames' titles stay told apart
      break;
  }
  return look;
}

void EmergencyRestoreTerminal() {
  RestoreKeyboardModes();  // a headless run's keys from the terminal
  if (!emergency.active) return;
  emergency.active = 0;
  // Only async-signal-safe calls from here on.
  ssize_t written = write(STDOUT_FILENO, emergency.reset, emergency.resetLength);
  (void)written;  // nothing better to do if the terminal is gone
  if (emergency.haveShellModes) tcsetattr(STDOUT_FILENO, TCSANOW, &emergency.shellModes);
}

std::unique_ptr<Display> MakeTerminalDisplay() {
  // The character set only: numbers and dates keep the C locale's form, as
  // the programs printed them on DOS.
  std::setlocale(LC_CTYPE, "");
  bool utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  std::fflush(stdout);  // what was printed before goes out before curses takes over
  // TERM unset, unknown, or "dumb" (an editor's shell buffer): headless.
  if (!FullScreenTerminal()) return nullptr;
  emergency.haveShellModes = tcgetattr(STDOUT_FILENO, &emergency.shellModes) == 0;
  SCREEN* screen = newterm(nullptr, stdout, stdin);
  if (!screen) return nullptr;
  set_term(screen);
  raw();  // Ctrl-C, Ctrl-S and Ctrl-Q arrive as keys, as they did from the BIOS
  noecho();
  nonl();
  // Keypad off: the keyboard decodes every key's bytes itself (keyboard.cpp).
  intrflush(stdscr, FALSE);
  TerminalColours colours = TerminalColours::None;
  if (has_colors() && start_color() == OK) {
    colours = ChooseTerminalColours(true, COLORS, COLOR_PAIRS);
    if (colours == TerminalColours::Eight) assume_default_colors(COLOR_WHITE, COLOR_BLACK);
    for (int attr = 0; attr < 0x80; ++attr) {
      CellLook look = LookOfAttribute(uint8_t(attr), colours);
      if (look.Pair > 0) init_pair(look.Pair, look.Foreground, look.Background);
    }
  }
  PrepareEmergency();
  return std::make_unique<TerminalDisplay>(screen, colours, utf8);
}
