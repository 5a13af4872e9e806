// How a requested stop wakes a blocked key wait on Windows: an event that
// the waits wait on, and a cancel of the main thread's blocked read; and the
// names of the console events that ask for a stop.
#include <csignal>
#include <string>

#include "console/platform/stop_request.h"
#include "console/platform/stop_wake.h"
#include "console/platform/win32/host.h"

namespace {

HANDLE stopEvent = nullptr;
HANDLE mainThread = nullptr;

}  // namespace

void PrepareStopWake() {
  StopEvent();  // made now, so that the handler only sets it
  DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &mainThread, 0,
                  FALSE, DUPLICATE_SAME_ACCESS);
}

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
