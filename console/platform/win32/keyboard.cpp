// The keyboard of a Windows console. Keys come from ReadConsoleInputW as the
// BIOS gave them: the character, or 0 and the scan code. The console's input
// mode is set while the program runs and given back however it ends.
//
// Under the full-screen console Ctrl-C arrives as a key, as it did from the
// BIOS. When only standard input is the console (standard output is a file
// or a pipe), the keys are still read one at a time from it, and Ctrl-C
// stops the run as in any headless run.
#include "console/platform/keyboard.h"
#include "console/platform/stop_request.h"
#include "console/platform/win32/host.h"

namespace {

// The input mode the console had, for every way out.
struct InputState {
  HANDLE Input = INVALID_HANDLE_VALUE;
  DWORD Mode = 0;
  volatile LONG Saved = 0;
} shellInput;

void TakeConsoleInput(HANDLE input, DWORD mode) {
  if (!GetConsoleMode(input, &shellInput.Mode)) return;
  shellInput.Input = input;
  InterlockedExchange(&shellInput.Saved, 1);
  SetConsoleMode(input, mode);
}

bool IsModifierKey(WORD virtualKey) {
  switch (virtualKey) {
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
    case VK_LSHIFT:
    case VK_RSHIFT:
    case VK_LCONTROL:
    case VK_RCONTROL:
    case VK_LMENU:
    case VK_RMENU:
    case VK_CAPITAL:
    case VK_NUMLOCK:
    case VK_SCROLL:
    case VK_LWIN:
    case VK_RWIN:
      return true;
    default:
      return false;
  }
}

// The Escape key: character 27, scan code 1.
constexpr uint8_t kEscapeChar = 27;
constexpr WORD kEscapeScan = 1;

class ConsoleKeyboard : public Keyboard {
 public:
  ConsoleKeyboard(HANDLE input, std::function<void()> resized)
      : input_(input), resized_(std::move(resized)), wasTooSmall_(ConsoleWindowTooSmall()) {}
  bool KeyWaiting() override { return Fill(false); }
  void WaitForKey() override {
    Fill(true);
    keys_.MarkWaitedFor();
  }
  uint8_t ReadByte() override {
    Fill(true);
    return keys_.Take();
  }
  // A person at the console: what was typed ahead is all dropped.
  void DiscardTypeAhead() override {
    FlushConsoleInputBuffer(input_);
    keys_.DropTypedAhead();
  }
  void Close() override { RestoreConsoleInput(); }

 private:
  bool Fill(bool blocking);
  void Take(const KEY_EVENT_RECORD& key);
  void Resized();

  HANDLE input_;
  std::function<void()> resized_;
  bool wasTooSmall_;
  KeyBuffer keys_;
};

// Reads console events until a key is there (or, not blocking, none is
// waiting). Blocking, this sleeps in the wait for input or for a stop.
bool ConsoleKeyboard::Fill(bool blocking) {
  while (keys_.Empty()) {
    DWORD pending = 0;
    if (!GetNumberOfConsoleInputEvents(input_, &pending)) throw InputEnded();
    if (pending == 0) {
      if (!blocking) return false;
      HANDLE waits[2] = {input_, StopEvent()};
      DWORD woke = WaitForMultipleObjects(waits[1] ? 2 : 1, waits, FALSE, INFINITE);
      if (woke == WAIT_OBJECT_0 + 1) {
        StopIfRequested();
        // Not now (the exit sequence runs): wait on for the keys alone.
        ResetEvent(StopEvent());
      }
      if (woke == WAIT_FAILED) throw InputEnded();
      continue;
    }
    INPUT_RECORD events[64];
    DWORD got = 0;
    if (!ReadConsoleInputW(input_, events, 64, &got)) throw InputEnded();
    bool resized = false;
    for (DWORD i = 0; i < got; ++i) {
      if (events[i].EventType == WINDOW_BUFFER_SIZE_EVENT) resized = true;
      if (events[i].EventType == KEY_EVENT) Take(events[i].Event.KeyEvent);
    }
    if (resized) Resized();
    if (ConsoleWindowTooSmall()) keys_.DropTypedAhead();  // nobody can see what they would answer
  }
  return true;
}

void ConsoleKeyboard::Take(const KEY_EVENT_RECORD& key) {
  if (!key.bKeyDown || IsModifierKey(key.wVirtualKeyCode)) return;
  std::optional<BiosKey> bios;
  // A console that fills in no scan code (wine's, for some keys from a
  // terminal) still names the key: the system's table gives its scan code.
  WORD scan = key.wVirtualScanCode;
  if (scan == 0) scan = WORD(MapVirtualKeyW(key.wVirtualKeyCode, MAPVK_VK_TO_VSC));
  // Escape by its key: wine gives no character for it where Windows gives 27.
  if (key.wVirtualKeyCode == VK_ESCAPE || scan == kEscapeScan) {
    bios = BiosKey{kEscapeChar, uint8_t(kEscapeScan)};
  } else if (key.uChar.UnicodeChar != 0) {
    bios = BiosKeyOfCharacter(char32_t(key.uChar.UnicodeChar));
  } else if (scan != 0 && scan <= 0xFF) {
    bios = BiosKey::Extended(uint8_t(scan));
  }
  if (!bios) return;
  for (WORD n = 0; n < (key.wRepeatCount ? key.wRepeatCount : 1); ++n) keys_.Add(*bios);
}

void ConsoleKeyboard::Resized() {
  bool tooSmall = ConsoleWindowTooSmall();
  if (wasTooSmall_ && !tooSmall) DiscardTypeAhead();
  wasTooSmall_ = tooSmall;
  if (resized_) resized_();
}

}  // namespace

void RestoreConsoleInput() {
  if (InterlockedExchange(&shellInput.Saved, 0) == 0) return;
  SetConsoleMode(shellInput.Input, shellInput.Mode);
}

std::unique_ptr<Keyboard> MakeTerminalKeyboard(std::function<void()> resized) {
  HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  // Ctrl-C arrives as a key; window changes are told.
  TakeConsoleInput(input, ENABLE_WINDOW_INPUT | ENABLE_EXTENDED_FLAGS);
  return std::make_unique<ConsoleKeyboard>(input, std::move(resized));
}

std::unique_ptr<Keyboard> MakeHeadlessConsoleKeyboard() {
  HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  // Keys one at a time, without echo; Ctrl-C stops the run, as in any
  // headless run.
  TakeConsoleInput(input, ENABLE_PROCESSED_INPUT | ENABLE_EXTENDED_FLAGS);
  return std::make_unique<ConsoleKeyboard>(input, nullptr);
}
