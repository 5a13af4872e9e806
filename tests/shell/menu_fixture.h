// The menu's screens on the in-memory screen, over a small BBS: TWITS.DAT
// open as at start-up and the context every job receives.
#pragma once

#include <optional>
#include <string>

#include "bbsdata/bbs_context.h"
#include "bbsdata/settings_record.h"
#include "support/console_fixture.h"
#include "support/screen_text.h"
#include "support/temp_bbs.h"

class MenuTest : public ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    settings.emplace(SettingsFile::Load("TWITS.DAT"));
    context.DataPath = std::string(TempBbs::kDataPath);
    context.MsgPath = std::string(TempBbs::kMsgPath);
    context.NetmailPath = std::string(TempBbs::kNetmailPath);
    context.Config = bbs.Config;
    context.Settings = &*settings;
  }
  void TearDown() override {
    settings->Close();
    ConsoleTest::TearDown();
  }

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

  TempBbs bbs;
  std::optional<SettingsFile> settings;
  BbsContext context;
};
