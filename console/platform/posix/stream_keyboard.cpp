// Standard input as the keyboard of a headless run on a POSIX host: read(2)
// and poll(2), woken by a requested stop.
//
// When standard input is a terminal (TERM=dumb, or standard output piped
// while the sysop types), its line discipline is switched to one key at a
// time without echo, as a full-screen run has it: otherwise a key would
// wait for Enter, and that Enter would be taken as one more key. The shell's
// modes come back however the run ends (restored by Close, and by the
// emergency restore of a signal or a crash). Ctrl-C still stops the run.
// The mode of the running program is told on standard error (platform.cpp).
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "console/platform/key_decoder.h"
#include "console/platform/keyboard.h"
#include "console/platform/posix/host.h"
#include "console/platform/stop_request.h"

namespace {

// The modes a signal handler puts back: written before the terminal is
// switched, read only while `saved` is set.
struct SavedModes {
  termios modes{};
  int fd = -1;
  volatile sig_atomic_t saved = 0;
} shellModes;

// Standard input read with read(2), decoded a key at a time.
class StreamKeyboard : public DecodingKeyboard {
 public:
  explicit StreamKeyboard(int fd) : fd_(fd) {}

 protected:
  bool ReadMore(int timeoutMs) override;

  int fd_;
};

// A terminal on standard input: a person types, so what was typed ahead of
// the screen is dropped as at a full-screen terminal.
class TerminalStreamKeyboard : public StreamKeyboard {
 public:
  explicit TerminalStreamKeyboard(int fd) : StreamKeyboard(fd) { KeysOneAtATime(); }
  ~TerminalStreamKeyboard() override { TerminalStreamKeyboard::Close(); }
  TerminalStreamKeyboard(const TerminalStreamKeyboard&) = delete;
  TerminalStreamKeyboard& operator=(const TerminalStreamKeyboard&) = delete;

  void DiscardTypeAhead() override {
    tcflush(fd_, TCIFLUSH);
    DropTypedAhead();
  }
  void Close() override { RestoreKeyboardModes(); }

 private:
  void KeysOneAtATime();
};

void TerminalStreamKeyboard::KeysOneAtATime() {
  // A run in the background (`tarnbek /D >out &`) leaves the terminal to the
  // shell: changing its modes would stop the run (SIGTTOU).
  if (tcgetpgrp(fd_) != getpgrp()) return;
  termios modes{};
  if (tcgetattr(fd_, &modes) != 0) return;
  shellModes.modes = modes;
  shellModes.fd = fd_;
  shellModes.saved = 1;
  modes.c_lflag &= tcflag_t(~(ICANON | ECHO));
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  if (tcsetattr(fd_, TCSANOW, &modes) != 0) shellModes.saved = 0;
}

bool StreamKeyboard::ReadMore(int timeoutMs) {
  if (ended_) return false;
  // A stop requested by a signal wakes the wait through its descriptor.
  pollfd watch[2] = {{fd_, POLLIN, 0}, {StopWakeDescriptor(), POLLIN, 0}};
  const nfds_t watched = watch[1].fd >= 0 && timeoutMs != 0 ? 2 : 1;
  int ready;
  for (;;) {
    ready = poll(watch, watched, timeoutMs);
    if (ready < 0 && errno == EINTR) {
      StopIfRequested();
      continue;
    }
    if (ready > 0 && watched == 2 && (watch[1].revents & POLLIN)) {
      char drain[16];
      while (read(watch[1].fd, drain, sizeof drain) > 0) {
      }
      StopIfRequested();
      // Not now (the exit sequence runs): wait on for the input alone.
      if (!(watch[0].revents & (POLLIN | POLLHUP | POLLERR))) continue;
    }
    break;
  }
  if (ready == 0) return false;
  if (ready < 0) {
    ended_ = true;
    return false;
  }
  char buffer[4096];
  ssize_t got;
  while ((got = read(fd_, buffer, sizeof buffer)) < 0 && errno == EINTR) {
  }
  if (got <= 0) {
    ended_ = true;  // end of the input, or an input that cannot be read any more
    return false;
  }
  decoder_.Add(std::string_view(buffer, size_t(got)));
  return true;
}

}  // namespace

void RestoreKeyboardModes() {
  if (!shellModes.saved) return;
  shellModes.saved = 0;
  tcsetattr(shellModes.fd, TCSANOW, &shellModes.modes);
}

std::unique_ptr<Keyboard> MakeStreamKeyboard(int fd) {
  if (isatty(fd)) return std::make_unique<TerminalStreamKeyboard>(fd);
  return std::make_unique<StreamKeyboard>(fd);
}
