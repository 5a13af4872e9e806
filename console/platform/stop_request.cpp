/*
 * Keeps one stop reason, zero meaning none, which RequestStop stores and StopIfRequested throws as
 * StopRequested. A hold or the exit sequence mutes the throw but leaves the reason stored. A held
 * stop therefore surfaces at the first safe point after the last release.
 */
#include "console/platform/stop_request.h"

#include <atomic>
#include <exception>
#include <string>

#include "console/platform/stop_wake.h"

namespace {

std::atomic<int> requested{0};
bool acceptStops = false;
std::atomic<bool> exiting{false};
// A count, so holds nest: two HoldStops need two ReleaseStops.
int holds = 0;

}  // namespace

bool RequestStop(int signal) {
  int none = 0;
  // The first reason wins: with 15 stored, a later 2 changes nothing and returns false.
  if (!requested.compare_exchange_strong(none, signal)) return false;
  WakeStopWaiters();
  return true;
}

void AcceptStopRequests() {
  acceptStops = true;
}

bool StopsAccepted() {
  return acceptStops;
}

void RequestOutputClosedStop() {
  if (acceptStops) RequestStop(kStopOutputClosed);
}

bool StopPending() {
  return requested.load() != 0 && !exiting.load() && holds == 0;
}

void StopIfRequested() {
  if (!StopPending() || std::uncaught_exceptions() > 0) return;
  throw StopRequested{requested.load()};
}

void HoldStops() {
  ++holds;
}
void ReleaseStops() {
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

std::string StopLogText(int reason) {
  if (reason == kStopOutputClosed) return "Stopped: standard output closed";
  return "Stopped By " + SignalName(reason);
}

std::string StopErrorText(int reason) {
  if (reason == kStopOutputClosed) return "stopped: standard output closed";
  return "stopped by " + SignalName(reason);
}
