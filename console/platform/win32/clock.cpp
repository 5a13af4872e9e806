// The host's local time as DOS reports it, on Windows; a requested stop
// cuts a pause short.
#include "console/platform/clock.h"
#include "console/platform/win32/host.h"

namespace {

class SystemClock : public Clock {
 public:
  DosDateTime Now() override {
    SYSTEMTIME local{};
    GetLocalTime(&local);
    DosDateTime time;
    time.Year = local.wYear;
    time.Month = local.wMonth;
    time.Day = local.wDay;
    time.DayOfWeek = local.wDayOfWeek;
    time.Hour = local.wHour;
    time.Minute = local.wMinute;
    time.Second = local.wSecond > 59 ? 59 : local.wSecond;
    time.Hundredth = local.wMilliseconds / 10;
    return time;
  }

  // A requested stop cuts the pause short.
  void Pause(int milliseconds) override {
    if (milliseconds <= 0) return;
    WaitForSingleObject(StopEvent(), DWORD(milliseconds));
  }
};

}  // namespace

std::unique_ptr<Clock> MakeSystemClock() {
  return std::make_unique<SystemClock>();
}
