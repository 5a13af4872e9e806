/*
 * Carries a stop request from the signal handler to a safe point, which throws it as an exception.
 */
#include "console/platform/stop_request.h"

#include <atomic>
#include <exception>

#include "console/platform/stop_wake.h"

namespace {

std::atomic<int> requested{0};
std::atomic<bool> exiting{false};
// A count, so holds can nest; the last to end lets stops through.
int holds = 0;

}  // namespace

bool RequestStop(int signal) {
  int none = 0;
  // Swaps only from 0, so the first signal's number stays.
  if (!requested.compare_exchange_strong(none, signal)) return false;
  WakeStopWaiters();
  return true;
}

int StopSignal() {
  return requested.load();
}

bool StopPending() {
  return requested.load() != 0 && !exiting.load() && holds == 0;
}

void StopIfRequested() {
  // An exception that escapes a destructor during unwinding would call std::terminate.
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

void ResetStopRequest() {
  requested = 0;
  exiting = false;
  holds = 0;
  ClearStopWake();
}
