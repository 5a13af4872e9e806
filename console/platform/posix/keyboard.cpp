// The keyboard of the terminal backend. curses hands over the terminal's
// bytes as they come (keypad off: it recognises no sequence itself, so no
// terminfo entry decides what a key is); they go through the same decoder as
// a script on standard input, whatever TERM says.
//
// While the terminal is too small and shows the notice instead of the
// screen, keys are dropped: nobody can see what they would answer. When it
// is large enough again, what was typed meanwhile is thrown away too, the
// screen is shown again, and the program waits for a new key.

#include <cerrno>

#include "console/platform/key_decoder.h"
#include "console/platform/keyboard.h"
#include "console/platform/stop_request.h"
#include "console/platform/video.h"

// Without its pseudo-function macros: "clear" and "erase" stay string methods.
#define NCURSES_NOMACROS
#include <ncurses.h>

namespace {

bool TooSmall() {
  return LINES < kScreenRows || COLS < kScreenColumns;
}

class TerminalKeyboard : public DecodingKeyboard {
 public:
  explicit TerminalKeyboard(std::function<void()> resized)
      : resized_(std::move(resized)), wasTooSmall_(TooSmall()) {}

  // A person at a terminal: what was typed ahead is all dropped.
  void DiscardTypeAhead() override {
    flushinp();
    DropTypedAhead();
  }

 private:
  bool ReadMore(int timeoutMs) override;
  bool Deliverable() override { return !TooSmall(); }
  void Resized();

  std::function<void()> resized_;
  bool wasTooSmall_;
};

// One byte within the timeout, then the rest of the burst that is already
// there (the rest of an escape sequence, a paste). Blocking, this sleeps in
// curses' read of the terminal.
bool TerminalKeyboard::ReadMore(int timeoutMs) {
  wtimeout(stdscr, timeoutMs);
  errno = 0;
  int ch = wgetch(stdscr);
  if (ch == ERR) {
    // Blocking, only a signal (the window changed size, the job came back, a
    // stop was requested, which ends the wait here) or a hang-up ends it.
    const int error = errno;
    if (timeoutMs < 0 && error == EINTR) StopIfRequested();
    if (timeoutMs < 0 && error != EINTR) ended_ = true;
    return false;
  }
  if (ch == KEY_RESIZE) {
    Resized();
    return false;
  }
  std::string bytes(1, char(ch));
  wtimeout(stdscr, 0);
  bool resized = false;
  while (bytes.size() < 256 && (ch = wgetch(stdscr)) != ERR) {
    if (ch == KEY_RESIZE) {
      resized = true;
      break;
    }
    if (ch <= 0xFF) bytes += char(ch);
  }
  decoder_.Add(bytes);
  if (resized) Resized();
  return true;
}

void TerminalKeyboard::Resized() {
  bool tooSmall = TooSmall();
  if (wasTooSmall_ && !tooSmall) DiscardTypeAhead();
  wasTooSmall_ = tooSmall;
  if (resized_) resized_();
}

}  // namespace

std::unique_ptr<Keyboard> MakeTerminalKeyboard(std::function<void()> resized) {
  return std::make_unique<TerminalKeyboard>(std::move(resized));
}
