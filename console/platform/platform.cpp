// The process's one platform, and the promise that goes with a full-screen
// program: however it ends (the exit sequence, exit() from deep inside, an
// uncaught exception, a signal), the sysop gets a working shell back.

#include "console/platform/platform.h"

#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <exception>
#include <stdexcept>

#include "console/platform/stop_request.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace {

std::unique_ptr<Platform> thePlatform;

// Signals that end the process. A signal the parent ignores (SIGHUP under
// nohup, SIGINT for a background job) stays ignored.
constexpr int kFatalSignals[] = {SIGTERM, SIGINT, SIGHUP,  SIGQUIT, SIGSEGV,
                                 SIGBUS,  SIGFPE, SIGABRT, SIGPIPE};

// What each signal did before we took it over: the default, or a handler of
// a sanitizer or debugger that should still have its say.
struct sigaction previousActions[NSIG];

void RestoreAndDie(int signal, siginfo_t* info, void* /*context*/) {
  EmergencyRestoreTerminal();
  sigaction(signal, &previousActions[signal], nullptr);
  // A fault the processor raised comes back when the instruction runs again,
  // now to the earlier handler; a signal sent by someone is sent again, so
  // the parent (a shell, cron) sees how we ended.
  bool sent = info == nullptr || info->si_code <= 0;
  if (sent) raise(signal);
}

// SIGTERM, SIGHUP and SIGINT ask a run that takes stop requests to end at
// its next safe point, through its exit sequence; a second one, or one that
// comes to a program that takes none, ends the process at once.
bool acceptStops = false;

bool IsStopSignal(int signal) {
  return signal == SIGTERM || signal == SIGHUP || signal == SIGINT;
}

void StopOrDie(int signal, siginfo_t* info, void* context) {
  if (acceptStops && IsStopSignal(signal) && RequestStop(signal)) return;
  RestoreAndDie(signal, info, context);
}

void InstallSignalHandlers() {
  StopWakeDescriptor();  // made now, so that the handler only writes to it
  for (int signal : kFatalSignals) {
    struct sigaction& old = previousActions[signal];
    if (sigaction(signal, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    // Without SA_RESTART: a blocked key wait returns, to see the request.
    action.sa_sigaction = StopOrDie;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
  }
}

std::terminate_handler previousTerminate = nullptr;

void RestoreAndTerminate() {
  EmergencyRestoreTerminal();
  // The runtime's own handler names the exception on standard error, now
  // that the shell's screen is back to show it.
  if (previousTerminate) previousTerminate();
  std::abort();
}

void CloseAtExit() {
  if (thePlatform) thePlatform->Close();
}

void InstallEndHandlers() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  InstallSignalHandlers();
  previousTerminate = std::set_terminate(RestoreAndTerminate);
  std::atexit(CloseAtExit);
#if defined(__SANITIZE_ADDRESS__)
  // A sanitizer that finds a fault ends the process itself, past all of the above.
  __sanitizer_set_death_callback(EmergencyRestoreTerminal);
#endif
}

}  // namespace

Platform::Platform(std::unique_ptr<Display> display, std::unique_ptr<Keyboard> keyboard,
                   std::unique_ptr<Clock> clock)
    : display_(std::move(display)), keyboard_(std::move(keyboard)), clock_(std::move(clock)) {}

void Platform::Flush() {
  if (!closed_) display_->Flush(video_, CursorColumn, CursorRow, Cursor);
}

void Platform::Pause(int milliseconds) {
  Flush();
  if (Headless()) return;  // nobody is watching
  clock_->Pause(milliseconds);
  StopIfRequested();  // a pause is a safe point too
}

void Platform::Close() {
  if (closed_) return;
  closed_ = true;
  display_->Close(video_);
}

Platform& ThePlatform() {
  if (!thePlatform) throw std::logic_error("the platform was not started");
  return *thePlatform;
}

void AcceptStopRequests() {
  acceptStops = true;
}

void StartPlatform() {
  // Before curses starts: it leaves alone the signals that have handlers.
  InstallEndHandlers();
  std::unique_ptr<Display> display;
  std::unique_ptr<Keyboard> keyboard;
  if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) display = MakeTerminalDisplay();
  if (display) {
    // A resized terminal is shown again at once, not at the next key.
    keyboard = MakeTerminalKeyboard([] {
      if (thePlatform) thePlatform->Flush();
    });
  } else {
    display = std::make_unique<Display>(stdout);
    keyboard = MakeStreamKeyboard(STDIN_FILENO);
  }
  thePlatform =
      std::make_unique<Platform>(std::move(display), std::move(keyboard), MakeSystemClock());
}

void StartPlatformForTests(std::unique_ptr<Display> display, std::unique_ptr<Keyboard> keyboard,
                           std::unique_ptr<Clock> clock) {
  if (!display) display = std::make_unique<MemoryDisplay>();
  if (!keyboard) keyboard = std::make_unique<ScriptedKeyboard>();
  if (!clock) clock = std::make_unique<FixedClock>();
  thePlatform =
      std::make_unique<Platform>(std::move(display), std::move(keyboard), std::move(clock));
}

void StopPlatform() {
  if (!thePlatform) return;
  thePlatform->Close();
  thePlatform.reset();
}
