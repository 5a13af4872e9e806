// The platform object: its modes, pauses and closing.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>

#include "console/platform/host_platform.h"
#include "console/platform/platform.h"

namespace {

TEST(Platform, TestDefaultsAreMemoryScriptAndFixedClock) {
  StartPlatformForTests();
  Platform& pc = ThePlatform();
  EXPECT_TRUE(pc.Headless());
  EXPECT_NE(dynamic_cast<MemoryDisplay*>(&pc.Screen()), nullptr);
  EXPECT_NE(dynamic_cast<ScriptedKeyboard*>(&pc.Keys()), nullptr);
  EXPECT_NE(dynamic_cast<FixedClock*>(&pc.Time()), nullptr);
  StopPlatform();
  EXPECT_THROW(ThePlatform(), std::logic_error);
}

TEST(Platform, PausesAreSkippedHeadlessButFlushed) {
  auto clock = std::make_unique<FixedClock>();
  FixedClock& time = *clock;
  StartPlatformForTests(nullptr, nullptr, std::move(clock));
  auto& display = dynamic_cast<MemoryDisplay&>(ThePlatform().Screen());
  ThePlatform().Pause(2000);
  EXPECT_TRUE(time.Pauses().empty());
  EXPECT_EQ(display.Flushes, 1);
  StopPlatform();
}

TEST(Platform, PausesAreTakenWhenSomeoneWatches) {
  auto clock = std::make_unique<FixedClock>();
  FixedClock& time = *clock;
  StartPlatformForTests(std::make_unique<MemoryDisplay>(false), nullptr, std::move(clock));
  ThePlatform().Video().Put(2, 3, {'X', 0x4F});
  ThePlatform().CursorColumn = 5;
  ThePlatform().Pause(1000);
  auto& display = dynamic_cast<MemoryDisplay&>(ThePlatform().Screen());
  EXPECT_EQ(time.Pauses(), std::vector<int>{1000});
  EXPECT_EQ(display.Shown.At(2, 3), (Cell{'X', 0x4F}));
  EXPECT_EQ(display.ShownCursorColumn, 5);
  StopPlatform();
}

TEST(Platform, ClosesOnce) {
  StartPlatformForTests();
  auto& display = dynamic_cast<MemoryDisplay&>(ThePlatform().Screen());
  display.Teletype('a', 1);
  ThePlatform().Close();
  ThePlatform().Close();
  ThePlatform().Flush();  // after the end nothing more is shown
  EXPECT_TRUE(display.Closed);
  EXPECT_EQ(display.Lines, std::vector<std::string>{"a"});
  EXPECT_EQ(display.Flushes, 0);
  StopPlatform();
}

// However the process ends, the screen is given back: exit() from deep in a
// job closes the platform, and an uncaught exception is still named by the
// runtime once the terminal is restored.
class ClosingDisplay : public MemoryDisplay {
 public:
  void Close(const VideoMemory& /*video*/) override { std::fputs("screen closed\n", stderr); }
};

TEST(EndHandlersDeathTest, ExitClosesThePlatform) {
  EXPECT_EXIT(
      {
        InstallTerminateAndExitHandlers();
        StartPlatformForTests(std::make_unique<ClosingDisplay>());
        std::exit(3);
      },
      testing::ExitedWithCode(3), "screen closed");
}

TEST(EndHandlersDeathTest, AnUncaughtExceptionIsStillNamed) {
  EXPECT_DEATH(
      {
        InstallTerminateAndExitHandlers();
        try {
          throw std::runtime_error("lost in the area editor");
        } catch (...) {
          std::terminate();  // as when nothing catches it
        }
      },
      "lost in the area editor");
}

}  // namespace
