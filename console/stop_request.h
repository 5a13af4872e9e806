// Stop requests, as the jobs and the BBS's files meet them: a signal
// (SIGTERM from cron, SIGHUP from a closed session) or a closed standard
// output ends the run at its next safe point, a key wait or the boundary
// between two file operations (console/platform/stop_request.h). A StopHold
// keeps the writes of one unit together (a message's text and its header,
// the open, append and close of one log line), so that a stop is acted on
// after them.
#pragma once

// Keeps the safe points from throwing while it lives.
class StopHold {
 public:
  StopHold();
  ~StopHold();
  StopHold(const StopHold&) = delete;
  StopHold& operator=(const StopHold&) = delete;
};
