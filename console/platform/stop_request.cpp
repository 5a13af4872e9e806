#include "console/platform/stop_request.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <exception>

namespace {

std::atomic<int> requested{0};
std::atomic<bool> exiting{false};
int holds = 0;
int wakePipe[2] = {-1, -1};

// Made on first use, before any handler can need it.
void MakeWakePipe() {
  if (wakePipe[0] >= 0) return;
  if (pipe(wakePipe) != 0) {
    wakePipe[0] = wakePipe[1] = -1;
    return;
  }
  for (int fd : wakePipe) {
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    fcntl(fd, F_SETFD, FD_CLOEXEC);
  }
}

}  // namespace

bool RequestStop(int signal) {
  int none = 0;
  if (!requested.compare_exchange_strong(none, signal)) return false;
  if (wakePipe[1] >= 0) {
    const char byte = 1;
    ssize_t ignored = write(wakePipe[1], &byte, 1);
    (void)ignored;
  }
  return true;
}

int StopSignal() {
  return requested.load();
}

bool StopPending() {
  return requested.load() != 0 && !exiting.load() && holds == 0;
}

void StopIfRequested() {
  if (!StopPending() || std::uncaught_exceptions() > 0) return;
  throw StopRequested{requested.load()};
}

StopHold::StopHold() {
  ++holds;
}
StopHold::~StopHold() {
  --holds;
}

void BeginExitSequence() {
  exiting = true;
}

int StopWakeDescriptor() {
  MakeWakePipe();
  return wakePipe[0];
}

std::string SignalName(int signal) {
  switch (signal) {
    case SIGTERM:
      return "SIGTERM";
    case SIGHUP:
      return "SIGHUP";
    case SIGINT:
      return "SIGINT";
    default:
      return "signal " + std::to_string(signal);
  }
}

void ResetStopRequest() {
  requested = 0;
  exiting = false;
  holds = 0;
  if (wakePipe[0] >= 0) {
    char drain[16];
    while (read(wakePipe[0], drain, sizeof drain) > 0) {
    }
  }
}
