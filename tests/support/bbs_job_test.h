// A test of a job or a screen over a TempBbs, on the in-memory screen with the
// fixed clock: TWITS.DAT loaded as the shell loads it at start-up, and the
// context every job receives. With the log on (the default) every gate is
// open and the log is written through the loaded settings.
#pragma once

#include <optional>

#include "bbsdata/bbs_context.h"
#include "bbsdata/settings_record.h"
#include "console/activity_log.h"
#include "support/console_fixture.h"
#include "support/screen_text.h"
#include "support/temp_bbs.h"

class BbsJobTest : public ConsoleTest {
 protected:
  explicit BbsJobTest(bool withLog = true) : withLog_(withLog) {}

  void SetUp() override {
    ConsoleTest::SetUp();
    if (withLog_) bbs.EnableLog();
    settings.emplace(SettingsFile::Load("TWITS.DAT"));
    if (withLog_) SetLogSettingsSource([this] { return settings->Record().Log(); });
    context.DataPath = std::string(TempBbs::kDataPath);
    context.MsgPath = std::string(TempBbs::kMsgPath);
    context.NetmailPath = std::string(TempBbs::kNetmailPath);
    context.Config = bbs.Config;
    context.Settings = &*settings;
  }
  void TearDown() override {
    SetLogSettingsSource(nullptr);
    settings->Close();
    ConsoleTest::TearDown();
  }

  TempBbs bbs;
  std::optional<SettingsFile> settings;
  BbsContext context;

 private:
  bool withLog_;
};
