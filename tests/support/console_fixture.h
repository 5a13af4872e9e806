// A test on the in-memory screen: memory display, scripted keys, a clock that
// stands still at a known moment (Tuesday 22 December 2026, 09:03:07.50).
// The display counts as a terminal, so pauses reach the clock and can be
// checked; its transcript lines are kept as in headless mode.
#pragma once

#include <gtest/gtest.h>

#include "console/crt.h"
#include "console/platform/platform.h"

inline DosDateTime TestMoment() {
  return {2026, 12, 22, 2, 9, 3, 7, 50};
}

class ConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartPlatformForTests(std::make_unique<MemoryDisplay>(false), nullptr,
                          std::make_unique<FixedClock>(TestMoment()));
    ResetConsole();
  }
  void TearDown() override { StopPlatform(); }

  ScriptedKeyboard& Keys() { return dynamic_cast<ScriptedKeyboard&>(ThePlatform().Keys()); }
  FixedClock& Clock() { return dynamic_cast<FixedClock&>(ThePlatform().Time()); }
};
