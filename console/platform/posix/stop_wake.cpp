// How a requested stop wakes a blocked key wait on a POSIX host: a pipe whose
// read end the wait polls; and the names of the signals that ask for a stop.
#include <fcntl.h>
#include <unistd.h>

#include <csignal>

#include "console/platform/stop_request.h"
#include "console/platform/stop_wake.h"

namespace {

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

void WakeStopWaiters() {
  if (wakePipe[1] >= 0) {
    const char byte = 1;
    ssize_t ignored = write(wakePipe[1], &byte, 1);
    (void)ignored;
  }
}

void ClearStopWake() {
  if (wakePipe[0] >= 0) {
    char drain[16];
    while (read(wakePipe[0], drain, sizeof drain) > 0) {
    }
  }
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
