// The FidoNet *.MSG files the twit filter reads: the two names of the
// 190-byte header, and a message directory whose files come and go while it
// is read.
#include "bbsdata/msg_file_header.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "bbsdata/bbs.h"
#include "console/platform/run_time_error.h"
#include "support/temp_dir.h"

TEST(MsgFileHeader, NamesEndAtTheirNulOrAfter35Characters) {
  std::array<uint8_t, 190> header{};
  const std::string from = "Joe Blow", to(36, 'T');
  std::copy(from.begin(), from.end(), header.begin());
  std::copy(to.begin(), to.end(), header.begin() + 36);
  MsgFileNames names = ReadMsgFileNames(header);
  EXPECT_EQ(names.From, "Joe Blow");
  EXPECT_EQ(names.To, std::string(35, 'T'));
  header.fill(0);
  EXPECT_EQ(ReadMsgFileNames(header).From, "");
}

TEST(MsgFileHeader, AMessageRemovedSinceTheListingIsNoLongerThere) {
  TempDir dir;
  dir.WriteFile("Echo/1.MSG", std::string(36, '\0') + "SPAMMER" + std::string(147, '\0'));
  dir.WriteFile("Echo/2.MSG", "short");
  BbsContext data;
  data.NetmailPath = "ECHO\\";
  Bbs bbs(std::move(data));
  auto echo = bbs.OpenNetmail();
  ASSERT_TRUE(echo);
  EXPECT_EQ(ReadMsgFile(*echo, "1.MSG")->To, "SPAMMER");
  EXPECT_FALSE(ReadMsgFile(*echo, "3.MSG"));  // another node took it away
  try {
    ReadMsgFile(*echo, "2.MSG");
    ADD_FAILURE() << "a message shorter than its header must stop the run";
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.Number, DosError::kDiskReadError);
  }
}
