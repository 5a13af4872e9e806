// The keyboard of the terminal backend. curses, in raw mode with keypad on,
// has already told escape sequences from keys (an ESC alone counts after
// ESCDELAY, set to 25 ms by the display); here its keys become BIOS keys.
//
// A key that has been waited for is decoded and kept in `pending_` until it
// is read, as the BIOS kept it in its buffer.

#include <cerrno>

#include "console/platform/keyboard.h"
#include "console/platform/stop_request.h"

// Without its pseudo-function macros: "clear" and "erase" stay string methods.
#define NCURSES_NOMACROS
#include <ncurses.h>

namespace {

class TerminalKeyboard : public Keyboard {
 public:
  explicit TerminalKeyboard(std::function<void()> resized) : resized_(std::move(resized)) {}

  bool KeyWaiting() override { return Decode(false); }
  void WaitForKey() override { Decode(true); }
  uint8_t ReadByte() override {
    Decode(true);
    uint8_t ch = uint8_t(pending_.front());
    pending_.erase(0, 1);
    return ch;
  }
  void DiscardTypeAhead() override {
    flushinp();
    pending_.clear();
  }

 private:
  bool Decode(bool blocking);

  std::function<void()> resized_;
  std::string pending_;  // BIOS bytes of the key taken from curses and not read yet
};

// Takes keys from curses until one has a BIOS code. Blocking, this sleeps in
// curses' read of the terminal; it throws InputEnded when the terminal is gone.
bool TerminalKeyboard::Decode(bool blocking) {
  while (pending_.empty()) {
    timeout(blocking ? -1 : 0);
    wint_t key = 0;
    errno = 0;
    int kind = get_wch(&key);
    if (kind == ERR) {
      if (!blocking) return false;
      if (errno == EINTR) {
        // A signal: the window changed size, the job came back, or a stop
        // was requested (which ends the wait here).
        StopIfRequested();
        continue;
      }
      throw InputEnded();  // the terminal hung up
    }
    std::optional<BiosKey> bios;
    if (kind == KEY_CODE_YES) {
      if (key == KEY_RESIZE) {
        if (resized_) resized_();
        continue;
      }
      bios = BiosKeyOfCursesKey(int(key));
    } else {
      bios = BiosKeyOfCharacter(char32_t(key));
    }
    if (bios) pending_ = bios->Bytes();
  }
  return true;
}

}  // namespace

std::unique_ptr<Keyboard> MakeTerminalKeyboard(std::function<void()> resized) {
  return std::make_unique<TerminalKeyboard>(std::move(resized));
}
