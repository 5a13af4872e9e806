// The menu's screens on the in-memory screen, over a small BBS: TWITS.DAT
// open as at start-up and the context every job receives.
#pragma once

#include <optional>
#include <string>

#include "support/bbs_job_test.h"

// The log stays off: these tests read TWITS.DAT as the screens leave it.
class MenuTest : public BbsJobTest {
 protected:
  MenuTest() : BbsJobTest(false) {}

  MemoryDisplay& Display() { return dynamic_cast<MemoryDisplay&>(ThePlatform().Screen()); }
  // The screen as last shown, that is at the last key wait.
  const VideoMemory& Shown() { return Display().Shown; }
  std::string ShownText(int row, int from, int to) {
    std::string text;
    for (int column = from; column <= to; ++column) text += char(Shown().At(column, row).Ch);
    return text;
  }
  std::string TwitsDat() const { return bbs.ReadFile("TWITS.DAT"); }
  void Ext(uint8_t scan) { Keys().PushExtended(scan); }
};
