// A request to end the run, made by a signal (SIGTERM from cron or systemd,
// SIGHUP from a closed session, SIGINT), or by a write to standard output
// that found its reader gone (a closed pipe). The signal handler only notes it;
// the run stops at the next safe point, a key wait or the boundary between
// two file operations (never inside a write), by throwing StopRequested,
// which the shell turns into the exit sequence with exit level 1. So a
// stopped run leaves no record half written and its log gets its exit lines.
#pragma once

#include <string>

struct StopRequested {
  int Signal;  // the signal, or kStopOutputClosed
};

// The reason of a stop that no signal asked for: standard output was closed.
constexpr int kStopOutputClosed = -1;

// The program takes stop requests (TARNBEK does; TARNDOC ends at once).
// Called before the platform starts.
void AcceptStopRequests();
bool StopsAccepted();
// Called by the signal handler: notes the signal and wakes a blocked key
// wait. Async-signal-safe. False when a stop was already requested (the
// handler then ends the process at once).
bool RequestStop(int signal);
// Standard output's reader has gone: the run stops at its next safe point,
// as for SIGTERM, when the program takes stop requests.
void RequestOutputClosedStop();
// A safe point: throws StopRequested when a stop is requested and the exit
// sequence has not begun. Never throws while an exception is unwinding.
void StopIfRequested();
// The exit sequence has begun: no safe point throws any more, so the exit
// lines are written whatever arrives meanwhile.
void BeginExitSequence();
// Keeps the safe points from throwing until the matching ReleaseStops: for
// a few operations that belong together (StopHold, console/stop_request.h).
void HoldStops();
void ReleaseStops();
// Whether a stop is requested and nothing holds it back.
bool StopPending();
// A descriptor that becomes readable when a stop is requested, for a key
// wait that polls; -1 when there is none.
int StopWakeDescriptor();
// "SIGTERM", "SIGHUP", "SIGINT", or "signal N" (on Windows, the console
// event: "Ctrl-C", "Ctrl-Break", "the console closing").
std::string SignalName(int signal);
// What the log says of the stop: "Stopped By SIGTERM", or "Stopped:
// standard output closed".
std::string StopLogText(int reason);
// What standard error says of it: "stopped by SIGTERM", "stopped: standard
// output closed".
std::string StopErrorText(int reason);
// For tests: forget every request, as at the start of a run.
void ResetStopRequest();
