// The screen in a Windows console. The programs draw into the in-memory
// 80x25 screen; at the waits the changed cells are written into the
// console's cell buffer with WriteConsoleOutputW at the window's top left:
// each CP437 code as its Unicode glyph, the attribute byte as the console's
// own (the same bits; blink has no console form and is dropped).
#include "console/platform/cp437.h"
#include "console/platform/display.h"
#include "console/platform/win32/host.h"

namespace {

// What a dying process needs to give the console back.
struct ConsoleState {
  HANDLE Output = INVALID_HANDLE_VALUE;
  DWORD OutputMode = 0;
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
  RestoreConsoleInput();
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
  for (const std::string& row : VisibleRows(video, OutputCharset::Utf8())) {
    std::wstring text = Widen(row) + L"\r\n";
    DWORD done = 0;
    WriteConsoleW(console.Output, text.c_str(), DWORD(text.size()), &done, nullptr);
  }
}

}  // namespace

bool ConsoleWindowTooSmall() {
  return console.Active && TooSmall();
}

void EmergencyRestoreTerminal() {
  if (InterlockedExchange(&console.Active, 0) == 0) {
    RestoreConsoleInput();  // a headless run's keys from the console
    return;
  }
  RestoreConsole();
}

// Only where both standard input and output are the console.
std::unique_ptr<Display> MakeTerminalDisplay() {
  console.Output = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD inputMode = 0;
  if (!GetConsoleMode(console.Output, &console.OutputMode) ||
      !GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &inputMode)) {
    return nullptr;
  }
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!GetConsoleScreenBufferInfo(console.Output, &info)) return nullptr;
  console.Attributes = info.wAttributes;
  GetConsoleCursorInfo(console.Output, &console.Cursor);
  InterlockedExchange(&console.Active, 1);
  return std::make_unique<ConsoleDisplay>();
}
