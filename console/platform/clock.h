// The clock the console reads the time of day and the date from (as DOS
// reports them: local time), and the one tests step by hand.
#pragma once

#include <memory>
#include <vector>

#include "console/model/date_time.h"

class Clock {
 public:
  virtual ~Clock() = default;
  virtual DosDateTime Now() = 0;
  virtual void Pause(int milliseconds) = 0;
};

std::unique_ptr<Clock> MakeSystemClock();

// A clock that stands still unless told, for tests. A pause moves it forward
// and is remembered instead of waited for.
class FixedClock : public Clock {
 public:
  explicit FixedClock(DosDateTime now = {}) : now_(now) {}
  DosDateTime Now() override { return now_; }
  void Pause(int milliseconds) override;
  void Set(DosDateTime now) { now_ = now; }
  const std::vector<int>& Pauses() const { return pauses_; }

 private:
  DosDateTime now_;
  std::vector<int> pauses_;
};
