// The end handlers and backends of a POSIX host: signals restore the
// terminal (or ask the run to stop), and the terminal or standard input and
// output are chosen by isatty.
#include <langinfo.h>
#include <locale.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>

#include "console/platform/error_output.h"
#include "console/platform/host_platform.h"
#include "console/platform/stop_request.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace {

// Signals that end the process. A signal the parent ignores (SIGHUP under
// nohup, SIGINT for a background job) stays ignored. SIGPIPE only ends a
// program that takes no stop requests: for one that does, a closed standard
// output is a failed write, and the run stops at its next safe point.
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
bool IsStopSignal(int signal) {
  return signal == SIGTERM || signal == SIGHUP || signal == SIGINT;
}

void StopOrDie(int signal, siginfo_t* info, void* context) {
  if (StopsAccepted() && IsStopSignal(signal) && RequestStop(signal)) return;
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
    if (signal == SIGPIPE && StopsAccepted()) {
      action.sa_handler = SIG_IGN;
      action.sa_flags = 0;
    }
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
  }
}

const char* ProgramName() {
  return program_invocation_short_name;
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

// The locale's character set, asked without changing the process's locale:
// numbers and dates keep the C locale's form, as the programs printed them
// on DOS. Cron has no LANG: the C locale, plain ASCII.
OutputCharset HostOutputCharset() {
  locale_t locale = newlocale(LC_CTYPE_MASK, "", locale_t(nullptr));
  if (locale == locale_t(nullptr)) return OutputCharset::Ascii();
  const bool utf8 = std::strcmp(nl_langinfo_l(CODESET, locale), "UTF-8") == 0;
  freelocale(locale);
  return utf8 ? OutputCharset::Utf8() : OutputCharset::Ascii();
}

bool OutputReaderGone(int error) {
  return error == EPIPE;
}

// Called after InstallEndHandlers: curses leaves alone the signals that
// have handlers. Keys come from the terminal one at a time whenever
// standard input is one, also when the screen cannot be shown there.
HostBackends MakeHostBackends(std::function<void()> resized) {
  HostBackends host;
  const bool keysFromTerminal = isatty(STDIN_FILENO);
  const bool screenOnTerminal = isatty(STDOUT_FILENO);
  if (keysFromTerminal && screenOnTerminal) host.Screen = MakeTerminalDisplay();
  if (host.Screen) {
    host.Keys = MakeTerminalKeyboard(std::move(resized));
    return host;
  }
  if (keysFromTerminal && !screenOnTerminal) {
    WriteErrorLine(std::string(ProgramName()) +
                   ": standard output is not a terminal; the screen is written to it as plain"
                   " lines, keys are read from this terminal one at a time");
  }
  host.Screen = std::make_unique<Display>(stdout, HostOutputCharset());
  host.Keys = MakeStreamKeyboard(STDIN_FILENO);
  return host;
}
