// A test of a job or a screen over a TempBbs, on the in-memory screen with the
// fixed clock: TWITS.DAT loaded as the shell loads it at start-up, and the
// Bbs every job receives. With the log on (the default) every gate is
// open and the log is written through the loaded settings.
#pragma once

#include <optional>

#include "bbsdata/bbs.h"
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
    BbsContext data;
    data.DataPath = std::string(TempBbs::kDataPath);
    data.MsgPath = std::string(TempBbs::kMsgPath);
    data.NetmailPath = std::string(TempBbs::kNetmailPath);
    data.Config = bbs.Config;
    context = Bbs(std::move(data), SettingsFile::Load("TWITS.DAT"));
    settings = &context.Settings();
    if (withLog_) SetLogSettingsSource([this] { return settings->Record().Log(); });
  }
  void TearDown() override {
    SetLogSettingsSource(nullptr);
    settings->Close();
    ConsoleTest::TearDown();
  }

  TempBbs bbs;
  Bbs context{BbsContext{}};
  SettingsFile* settings = nullptr;  // the Bbs's own

 private:
  bool withLog_;
};
