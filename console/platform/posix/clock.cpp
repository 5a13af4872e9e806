// The host's local time as DOS reports it, on a POSIX host.
#include <cerrno>
#include <ctime>

#include "console/platform/clock.h"
#include "console/platform/stop_request.h"

namespace {

class SystemClock : public Clock {
 public:
  DosDateTime Now() override {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    DosDateTime time;
    time.Year = local.tm_year + 1900;
    time.Month = local.tm_mon + 1;
    time.Day = local.tm_mday;
    time.DayOfWeek = local.tm_wday;
    time.Hour = local.tm_hour;
    time.Minute = local.tm_min;
    time.Second = local.tm_sec > 59 ? 59 : local.tm_sec;  // DOS knows no leap second
    time.Hundredth = int(now.tv_nsec / 10'000'000);
    return time;
  }

  void Pause(int milliseconds) override {
    if (milliseconds <= 0) return;
    timespec left{milliseconds / 1000, long(milliseconds % 1000) * 1'000'000};
    // A signal that asks the run to stop cuts the pause short.
    while (nanosleep(&left, &left) != 0 && errno == EINTR && !StopPending()) {
    }
  }
};

}  // namespace

std::unique_ptr<Clock> MakeSystemClock() {
  return std::make_unique<SystemClock>();
}
