// The screen and keyboard in a Windows console. The programs draw into the
// in-memory 80x25 screen; at the waits the changed cells are written into
// the console's cell buffer with WriteConsoleOutputW at the window's top
// left: each CP437 code as its Unicode glyph, the attribute byte as the
// console's own (the same bits; blink has no console form and is dropped).
// Keys come from ReadConsoleInputW as the BIOS gave them: the character, or
// 0 and the scan code.
#include <deque>

#include "console/platform/cp437.h"
#include "console/platform/display.h"
#include "console/platform/keyboard.h"
#include "console/platform/stop_request.h"
#include "console/platform/win32/host.h"

namespace {

// What a dying process needs to give the console back.
struct ConsoleState {
  HANDLE Output = INVALID_HANDLE_VALUE;
  HANDLE Input = INVALID_HANDLE_VALUE;
  DWORD OutputMode = 0, InputMode = 0;
  CONSOLE_CURSOR_INFO Cursor{};
  WORD Attributes = 0x07;
  volatile LONG Active = 0;
} console;

SMALL_RECT Window() {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  GetConsoleScreenBufferInfo(console.Output, &info);
  return info.srWindow;
}

bool TooSmall() {
  SMALL_RECT window = Window();
  return window.Right - window.Left + 1 < kScreenColumns ||
         window.Bottom - window.Top + 1 < kScreenRows;
}

// Blanks the window and puts the cursor at its top left.
void ClearWindow(WORD attributes) {
  SMALL_RECT window = Window();
  const DWORD width = DWORD(window.Right - window.Left + 1);
  for (SHORT row = window.Top; row <= window.Bottom; ++row) {
    DWORD done = 0;
    COORD at{window.Left, row};
    FillConsoleOutputCharacterW(console.Output, L' ', width, at, &done);
    FillConsoleOutputAttribute(console.Output, attributes, width, at, &done);
  }
  SetConsoleCursorPosition(console.Output, COORD{window.Left, window.Top});
}

void RestoreConsole() {
  SetConsoleCursorInfo(console.Output, &console.Cursor);
  SetConsoleMode(console.Output, console.OutputMode);
  SetConsoleMode(console.Input, console.InputMode);
}

class ConsoleDisplay : public Display {
 public:
  ConsoleDisplay() : Display(nullptr) {}
  void Flush(const VideoMemory& video, int cursorColumn, int cursorRow, CursorShape shape) override;
  void Beep() override { MessageBeep(MB_OK); }
  bool Headless() const override { return false; }
  void Close(const VideoMemory& video) override;

 private:
  void ShowSizeNotice();
  void PlaceCursor(int column, int row, CursorShape shape);

  VideoMemory shown_;
  bool shownValid_ = false;
  SMALL_RECT window_{};
  bool closed_ = false;
};

void ConsoleDisplay::Flush(const VideoMemory& video, int cursorColumn, int cursorRow,
                           CursorShape shape) {
  if (closed_) return;
  SMALL_RECT window = Window();
  if (window.Left != window_.Left || window.Top != window_.Top || window.Right != window_.Right ||
      window.Bottom != window_.Bottom) {
    window_ = window;
    shownValid_ = false;
  }
  if (TooSmall()) {
    ShowSizeNotice();
    return;
  }
  if (!shownValid_) ClearWindow(0x07);
  for (int row = 1; row <= kScreenRows; ++row) {
    // The changed span of the row, written in one call.
    int first = 0, last = 0;
    for (int column = 1; column <= kScreenColumns; ++column) {
      if (shownValid_ && shown_.At(column, row) == video.At(column, row)) continue;
      if (!first) first = column;
      last = column;
    }
    if (!first) continue;
    CHAR_INFO cells[kScreenColumns];
    for (int column = first; column <= last; ++column) {
      Cell cell = video.At(column, row);
      cells[column - first].Char.UnicodeChar = wchar_t(Cp437ToUnicode(cell.Ch));
      cells[column - first].Attributes = WORD(cell.Attr & 0x7F);
      shown_.Put(column, row, cell);
    }
    SMALL_RECT target{SHORT(window_.Left + first - 1), SHORT(window_.Top + row - 1),
                      SHORT(window_.Left + last - 1), SHORT(window_.Top + row - 1)};
    WriteConsoleOutputW(console.Output, cells, COORD{SHORT(last - first + 1), 1}, COORD{0, 0},
                        &target);
  }
  shownValid_ = true;
  PlaceCursor(cursorColumn, cursorRow, shape);
}

void ConsoleDisplay::ShowSizeNotice() {
  static constexpr const wchar_t* kNotice[] = {L"Please make this", L"window at least",
                                               L"80 columns wide", L"and 25 rows high."};
  ClearWindow(0x07);
  SMALL_RECT window = Window();
  SHORT row = window.Top;
  for (const wchar_t* line : kNotice) {
    DWORD done = 0;
    DWORD length = DWORD(wcslen(line));
    DWORD width = DWORD(window.Right - window.Left + 1);
    WriteConsoleOutputCharacterW(console.Output, line, length < width ? length : width,
                                 COORD{window.Left, row++}, &done);
  }
  PlaceCursor(0, 0, CursorShape::Hidden);
  shownValid_ = false;
}

void ConsoleDisplay::PlaceCursor(int column, int row, CursorShape shape) {
  CONSOLE_CURSOR_INFO info{25, TRUE};
  if (!VideoMemory::Inside(column, row) || shape == CursorShape::Hidden) info.bVisible = FALSE;
  if (shape == CursorShape::Block) info.dwSize = 100;
  SetConsoleCursorInfo(console.Output, &info);
  if (info.bVisible) {
    SetConsoleCursorPosition(console.Output,
                             COORD{SHORT(window_.Left + column - 1), SHORT(window_.Top + row - 1)});
  }
}

void ConsoleDisplay::Close(const VideoMemory& video) {
  if (closed_) return;
  closed_ = true;
  InterlockedExchange(&console.Active, 0);
  // The screen is cleared and what it said last is written again at the
  // top, so its closing words stay visible as they did on DOS.
  ClearWindow(console.Attributes);
  RestoreConsole();
  for (const std::string& row : VisibleRows(video, true)) {
    std::wstring text = Widen(row) + L"\r\n";
    DWORD done = 0;
    WriteConsoleW(console.Output, text.c_str(), DWORD(text.size()), &done, nullptr);
  }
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

constexpr WORD kEscapeScan = 1;

class ConsoleKeyboard : public Keyboard {
 public:
  explicit ConsoleKeyboard(std::function<void()> resized)
      : resized_(std::move(resized)), wasTooSmall_(TooSmall()) {}
  bool KeyWaiting() override { return Fill(false); }
  void WaitForKey() override {
    Fill(true);
    waitedFor_ = true;
  }
  uint8_t ReadByte() override {
    Fill(true);
    uint8_t ch = uint8_t(keys_.front());
    keys_.pop_front();
    lastWasZero_ = !lastWasZero_ && ch == 0;
    waitedFor_ = false;
    return ch;
  }
  // A person at the console: what was typed ahead is all dropped, but
  // never the scan code of an extended key whose 0 was read.
  void DiscardTypeAhead() override {
    FlushConsoleInputBuffer(console.Input);
    const bool halfRead = !keys_.empty() && lastWasZero_;
    char scan = halfRead ? keys_.front() : 0;
    keys_.clear();
    if (halfRead) keys_.push_back(scan);
    waitedFor_ = false;
  }

 private:
  bool Fill(bool blocking);
  void Take(const KEY_EVENT_RECORD& key);
  void Resized();

  std::function<void()> resized_;
  bool wasTooSmall_;
  std::deque<char> keys_;
  bool waitedFor_ = false;
  bool lastWasZero_ = false;  // the 0 of an extended key was read, its scan code is next
};

// Reads console events until a key is there (or, not blocking, none is
// waiting). Blocking, this sleeps in the wait for input or for a stop.
bool ConsoleKeyboard::Fill(bool blocking) {
  while (keys_.empty()) {
    DWORD pending = 0;
    if (!GetNumberOfConsoleInputEvents(console.Input, &pending)) throw InputEnded();
    if (pending == 0) {
      if (!blocking) return false;
      HANDLE waits[2] = {console.Input, StopEvent()};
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
    if (!ReadConsoleInputW(console.Input, events, 64, &got)) throw InputEnded();
    bool resized = false;
    for (DWORD i = 0; i < got; ++i) {
      if (events[i].EventType == WINDOW_BUFFER_SIZE_EVENT) resized = true;
      if (events[i].EventType == KEY_EVENT) Take(events[i].Event.KeyEvent);
    }
    if (resized) Resized();
    if (TooSmall()) keys_.clear();  // nobody can see what they would answer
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
    bios = BiosKey{KeyCode::kEscape, uint8_t(kEscapeScan)};
  } else if (key.uChar.UnicodeChar != 0) {
    bios = BiosKeyOfCharacter(char32_t(key.uChar.UnicodeChar));
  } else if (scan != 0 && scan <= 0xFF) {
    bios = BiosKey::Extended(uint8_t(scan));
  }
  if (!bios) return;
  const std::string bytes = bios->Bytes();
  for (WORD n = 0; n < (key.wRepeatCount ? key.wRepeatCount : 1); ++n) {
    keys_.insert(keys_.end(), bytes.begin(), bytes.end());
  }
}

void ConsoleKeyboard::Resized() {
  bool tooSmall = TooSmall();
  if (wasTooSmall_ && !tooSmall) DiscardTypeAhead();
  wasTooSmall_ = tooSmall;
  if (resized_) resized_();
}

}  // namespace

void EmergencyRestoreTerminal() {
  if (InterlockedExchange(&console.Active, 0) == 0) return;
  RestoreConsole();
}

std::unique_ptr<Display> MakeTerminalDisplay() {
  console.Output = GetStdHandle(STD_OUTPUT_HANDLE);
  console.Input = GetStdHandle(STD_INPUT_HANDLE);
  if (!GetConsoleMode(console.Output, &console.OutputMode) ||
      !GetConsoleMode(console.Input, &console.InputMode)) {
    return nullptr;
  }
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!GetConsoleScreenBufferInfo(console.Output, &info)) return nullptr;
  console.Attributes = info.wAttributes;
  GetConsoleCursorInfo(console.Output, &console.Cursor);
  // Ctrl-C arrives as a key, as it did from the BIOS; window changes are told.
  SetConsoleMode(console.Input, ENABLE_WINDOW_INPUT | ENABLE_EXTENDED_FLAGS);
  InterlockedExchange(&console.Active, 1);
  return std::make_unique<ConsoleDisplay>();
}

std::unique_ptr<Keyboard> MakeTerminalKeyboard(std::function<void()> resized) {
  return std::make_unique<ConsoleKeyboard>(std::move(resized));
}
