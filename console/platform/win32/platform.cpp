// The end handlers and backends of a Windows host. Ctrl-C, Ctrl-Break and
// closing the console window come to a console control handler, which asks
// a run that takes stop requests to end at its next safe point, through its
// exit sequence, as SIGTERM does on Linux. Standard input and output decide
// the mode: both consoles, the console backend; otherwise headless, with
// the keys still read one at a time from the console when standard input
// is one.
#include <fcntl.h>
#include <io.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <string>

#include "console/platform/cp437.h"
#include "console/platform/display.h"
#include "console/platform/error_output.h"
#include "console/platform/host_platform.h"
#include "console/platform/stop_request.h"
#include "console/platform/win32/host.h"

namespace {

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
  if (StopsAccepted() && RequestStop(SignalOfEvent(event))) {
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

bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  return GetConsoleMode(handle, &mode) != 0;
}

// Headless mode's transcript on Windows: CR LF line ends, standard output
// in binary mode so that the C library adds no second CR. Where standard
// output is the console (only the input is not), the lines go to it as
// UTF-16 text, whatever its code page.
class TranscriptDisplay : public Display {
 public:
  TranscriptDisplay(HANDLE console, OutputCharset charset)
      : Display(stdout, std::move(charset), "\r\n"), console_(console) {}

 protected:
  void WriteTranscript(std::string_view text) override {
    if (!console_) {
      Display::WriteTranscript(text);
      return;
    }
    std::wstring wide = Widen(text);
    DWORD done = 0;
    WriteConsoleW(console_, wide.c_str(), DWORD(wide.size()), &done, nullptr);
  }

 private:
  HANDLE console_;  // standard output, when it is a console
};

std::string ProgramName() {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring name(path);
  name = name.substr(name.find_last_of(L"\\/") + 1);
  if (name.size() > 4 && _wcsicmp(name.c_str() + name.size() - 4, L".exe") == 0) {
    name.resize(name.size() - 4);
  }
  return Narrow(name);
}

}  // namespace

void InstallEndHandlers() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  PrepareStopWake();
  SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
  SetUnhandledExceptionFilter(OnCrash);
  InstallTerminateAndExitHandlers();
}

// The console's output code page. A console gets UTF-16, so any page will
// do there; a file or a pipe gets the page's bytes (65001: UTF-8), and a
// task with no console at all the system's OEM page, the one its console
// would have.
OutputCharset HostOutputCharset() {
  if (IsConsole(GetStdHandle(STD_OUTPUT_HANDLE))) return OutputCharset::Utf8();
  UINT codePage = GetConsoleOutputCP();
  if (codePage == 0) codePage = GetOEMCP();
  if (codePage == CP_UTF8) return OutputCharset::Utf8();
  return OutputCharset::Encoded([codePage](char32_t ch) -> std::optional<std::string> {
    if (ch > 0xFFFF) return std::nullopt;
    const wchar_t wide = wchar_t(ch);
    char bytes[8];
    BOOL usedDefault = FALSE;
    const int length = WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, &wide, 1, bytes,
                                           int(sizeof bytes), nullptr, &usedDefault);
    if (length <= 0 || usedDefault) return std::nullopt;
    return std::string(bytes, size_t(length));
  });
}

// A pipe whose reader has gone: ERROR_NO_DATA from WriteFile (EPIPE from
// the C library); wine says ERROR_PIPE_NOT_CONNECTED for a host pipe.
bool OutputReaderGone(int error) {
  const DWORD last = GetLastError();
  return error == EPIPE || last == ERROR_NO_DATA || last == ERROR_BROKEN_PIPE ||
         last == ERROR_PIPE_NOT_CONNECTED;
}

HostBackends MakeHostBackends(std::function<void()> resized) {
  HostBackends host;
  host.Screen = MakeTerminalDisplay();
  if (host.Screen) {
    host.Keys = MakeTerminalKeyboard(std::move(resized));
    return host;
  }
  HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  const bool keysFromConsole = IsConsole(GetStdHandle(STD_INPUT_HANDLE));
  if (keysFromConsole && !IsConsole(output)) {
    WriteErrorLine(ProgramName() +
                   ": standard output is not a console; the screen is written to it as plain"
                   " lines, keys are read from this console one at a time");
  }
  std::fflush(stdout);
  _setmode(_fileno(stdout), _O_BINARY);
  host.Screen = std::make_unique<TranscriptDisplay>(IsConsole(output) ? output : nullptr,
                                                    HostOutputCharset());
  host.Keys = keysFromConsole ? MakeHeadlessConsoleKeyboard() : MakeStreamKeyboard(0);
  return host;
}
