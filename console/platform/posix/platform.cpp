// The end handlers and backends of a POSIX host: signals restore the
// terminal (or ask the run to stop), and the terminal or standard input and
// output are chosen by isatty.
#include <unistd.h>

#include <csignal>

#include "console/platform/host_platform.h"
#include "console/platform/stop_request.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace {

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

}  // namespace

void InstallEndHandlers() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  InstallSignalHandlers();
  InstallTerminateAndExitHandlers();
#if defined(__SANITIZE_ADDRESS__)
  // A sanitizer that finds a fault ends the process itself, past all of the above.
  __sanitizer_set_death_callback(EmergencyRestoreTerminal);
#endif
}

void AcceptStopRequests() {
  acceptStops = true;
}

// Called after InstallEndHandlers: curses leaves alone the signals that
// have handlers.
HostBackends MakeHostBackends(std::function<void()> resized) {
  HostBackends host;
  if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) host.Screen = MakeTerminalDisplay();
  if (host.Screen) {
    host.Keys = MakeTerminalKeyboard(std::move(resized));
  } else {
    host.Screen = std::make_unique<Display>(stdout);
    host.Keys = MakeStreamKeyboard(STDIN_FILENO);
  }
  return host;
}
