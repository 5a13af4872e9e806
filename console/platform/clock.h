// The time of day and the date, as DOS reports them: local time.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

struct DosDateTime {
  int Year = 1980, Month = 1, Day = 1;
  int DayOfWeek = 2;  // 0 = Sunday
  int Hour = 0, Minute = 0, Second = 0, Hundredth = 0;
};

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

// The day of the week (0 = Sunday) of a Gregorian date.
int DayOfWeek(int year, int month, int day);
