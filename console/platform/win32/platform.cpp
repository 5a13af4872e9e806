// The end handlers and backends of a Windows host. Ctrl-C, Ctrl-Break and
// closing the console window come to a console control handler, which asks
// a run that takes stop requests to end at its next safe point, through its
// exit sequence, as SIGTERM does on Linux. Standard input and output decide
// the mode: both consoles, the console backend; otherwise headless.
#include <fcntl.h>
#include <io.h>

#include <csignal>
#include <cstdio>

#include "console/platform/cp437.h"
#include "console/platform/display.h"
#include "console/platform/host_platform.h"
#include "console/platform/key_decoder.h"
#include "console/platform/stop_request.h"
#include "console/platform/stop_wake.h"
#include "console/platform/win32/host.h"

namespace {

HANDLE stopEvent = nullptr;
HANDLE mainThread = nullptr;
bool acceptStops = false;

// The stop "signals" of Windows: the console events, under the numbers the
// C library gives the first two.
int SignalOfEvent(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
      return SIGINT;
    case CTRL_BREAK_EVENT:
      return SIGBREAK;
    default:
      return SIGTERM;  // the window closed, the user logged off, the system shuts down
  }
}

// Runs on a thread of its own. A first Ctrl-C or Ctrl-Break asks for the
// stop and is done; a closed window ends the process when this returns, so
// the handler waits for the exit sequence to finish (the system allows a
// few seconds). A second request, or one that comes to a program that takes
// none, ends the process at once with exit level 1.
BOOL WINAPI OnConsoleEvent(DWORD event) {
  if (acceptStops && RequestStop(SignalOfEvent(event))) {
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) return TRUE;
    Sleep(INFINITE);
  }
  EmergencyRestoreTerminal();
  ExitProcess(1);
}

LONG WINAPI OnCrash(EXCEPTION_POINTERS* /*exception*/) {
  EmergencyRestoreTerminal();
  // Within 0..255, so that a batch file's IF ERRORLEVEL still reads it.
  TerminateProcess(GetCurrentProcess(), 255);
  return EXCEPTION_CONTINUE_SEARCH;
}

// Headless mode's transcript on Windows: CR LF line ends, written in binary
// mode so that the C library adds no second CR.
class TranscriptDisplay : public Display {
 public:
  TranscriptDisplay() : Display(nullptr) {
    std::fflush(stdout);
    _setmode(_fileno(stdout), _O_BINARY);
    DWORD mode = 0;
    HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    if (GetConsoleMode(output, &mode)) console_ = output;
  }
  void Flush(const VideoMemory& /*video*/, int /*cursorColumn*/, int /*cursorRow*/,
             CursorShape /*shape*/) override {
    std::fflush(stdout);
  }
  void Close(const VideoMemory& /*video*/) override {
    EndTranscriptLine();
    std::fflush(stdout);
  }

 protected:
  void PrintLine(const std::string& line) override {
    std::string text = Cp437ToUtf8(line);
    text += "\r\n";
    if (console_) {
      // Only the input is not a console: the lines go to the console as
      // text, whatever its code page.
      std::fflush(stdout);
      std::wstring wide = Widen(text);
      DWORD done = 0;
      WriteConsoleW(console_, wide.c_str(), DWORD(wide.size()), &done, nullptr);
      return;
    }
    std::fwrite(text.data(), 1, text.size(), stdout);
  }

 private:
  HANDLE console_ = nullptr;  // standard output, when it is a console
};

// Standard input as raw bytes, for headless runs: a pipe, a file or NUL.
class StreamKeyboard : public DecodingKeyboard {
 public:
  explicit StreamKeyboard(HANDLE input) : input_(input) {}

 private:
  bool ReadMore(int timeoutMs) override;
  bool ReadNow();

  HANDLE input_;
};

bool StreamKeyboard::ReadNow() {
  char buffer[4096];
  DWORD got = 0;
  for (;;) {
    if (ReadFile(input_, buffer, sizeof buffer, &got, nullptr)) break;
    // A stop cancels the blocked read; seen, or not now (the exit sequence
    // runs), the read goes on.
    if (GetLastError() == ERROR_OPERATION_ABORTED) {
      StopIfRequested();
      continue;
    }
    got = 0;  // a broken pipe: the writer is gone
    break;
  }
  if (got == 0) {
    ended_ = true;
    return false;
  }
  decoder_.Add(std::string_view(buffer, got));
  return true;
}

bool StreamKeyboard::ReadMore(int timeoutMs) {
  if (ended_) return false;
  if (GetFileType(input_) != FILE_TYPE_PIPE || timeoutMs < 0) {
    StopIfRequested();
    return ReadNow();
  }
  // A pipe with a time limit (the escape delay, a look for type-ahead): see
  // whether bytes are there before reading, in small sleeps until the limit.
  const ULONGLONG until = GetTickCount64() + ULONGLONG(timeoutMs);
  for (;;) {
    DWORD available = 0;
    if (!PeekNamedPipe(input_, nullptr, 0, nullptr, &available, nullptr)) {
      ended_ = true;
      return false;
    }
    if (available > 0) return ReadNow();
    if (GetTickCount64() >= until) return false;
    if (WaitForSingleObject(StopEvent(), 1) == WAIT_OBJECT_0) StopIfRequested();
  }
}

class SystemClock : public Clock {
 public:
  DosDateTime Now() override {
    SYSTEMTIME local{};
    GetLocalTime(&local);
    DosDateTime time;
    time.Year = local.wYear;
    time.Month = local.wMonth;
    time.Day = local.wDay;
    time.DayOfWeek = local.wDayOfWeek;
    time.Hour = local.wHour;
    time.Minute = local.wMinute;
    time.Second = local.wSecond > 59 ? 59 : local.wSecond;
    time.Hundredth = local.wMilliseconds / 10;
    return time;
  }

  // A requested stop cuts the pause short.
  void Pause(int milliseconds) override {
    if (milliseconds <= 0) return;
    WaitForSingleObject(StopEvent(), DWORD(milliseconds));
  }
};

}  // namespace

HANDLE StopEvent() {
  if (!stopEvent) stopEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  return stopEvent;
}

void CancelMainThreadRead() {
  if (mainThread) CancelSynchronousIo(mainThread);
}

void WakeStopWaiters() {
  if (stopEvent) SetEvent(stopEvent);
  CancelMainThreadRead();
}

void ClearStopWake() {
  if (stopEvent) ResetEvent(stopEvent);
}

int StopWakeDescriptor() {
  return -1;  // a Windows key wait waits on StopEvent() instead
}

std::string SignalName(int signal) {
  switch (signal) {
    case SIGINT:
      return "Ctrl-C";
    case SIGBREAK:
      return "Ctrl-Break";
    case SIGTERM:
      return "the console closing";
    default:
      return "signal " + std::to_string(signal);
  }
}

void InstallEndHandlers() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  StopEvent();  // made now, so that the handler only sets it
  DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &mainThread, 0,
                  FALSE, DUPLICATE_SAME_ACCESS);
  SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
  SetUnhandledExceptionFilter(OnCrash);
  InstallTerminateAndExitHandlers();
}

void AcceptStopRequests() {
  acceptStops = true;
}

HostBackends MakeHostBackends(std::function<void()> resized) {
  HostBackends host;
  host.Screen = MakeTerminalDisplay();
  if (host.Screen) {
    host.Keys = MakeTerminalKeyboard(std::move(resized));
  } else {
    host.Screen = std::make_unique<TranscriptDisplay>();
    host.Keys = MakeStreamKeyboard(0);
  }
  return host;
}

std::unique_ptr<Keyboard> MakeStreamKeyboard(int fd) {
  HANDLE input =
      fd == 0 ? GetStdHandle(STD_INPUT_HANDLE) : reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  return std::make_unique<StreamKeyboard>(input);
}

std::unique_ptr<Clock> MakeSystemClock() {
  return std::make_unique<SystemClock>();
}
