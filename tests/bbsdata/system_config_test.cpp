// RENEGADE.DAT as read at start-up: the strings and the address table.
#include <gtest/gtest.h>

#include <string>

#include "bbsdata/system_config.h"

namespace {

// Every byte 'x' except the length byte at the field: a damaged record.
SystemConfig DamagedAt(size_t at, uint8_t length) {
  SystemConfig config;
  config.Raw.fill('x');
  config.Raw[at] = length;
  return config;
}

}  // namespace

TEST(SystemConfig, StringsReadAsLongAsTheirLengthBytes) {
  SystemConfig config;
  PutPString(config.Raw, SystemConfigLayout::DataPath, 255, "C:\\BBS\\DATA\\");
  PutPString(config.Raw, SystemConfigLayout::MsgPath, 255, "C:\\BBS\\MSGS\\");
  PutPString(config.Raw, SystemConfigLayout::NetmailPath, 255, "C:\\FD\\NETMAIL\\");
  PutPString(config.Raw, SystemConfigLayout::DefaultOrigin, 255, "The Quiet Harbour");
  EXPECT_EQ(config.DataPath(), "C:\\BBS\\DATA\\");
  EXPECT_EQ(config.MsgPath(), "C:\\BBS\\MSGS\\");
  EXPECT_EQ(config.NetmailPath(), "C:\\FD\\NETMAIL\\");
  EXPECT_EQ(config.DefaultOrigin(), "The Quiet Harbour");
}

TEST(SystemConfig, DamagedLengthByteNeverReadsIntoTheNextField) {
  // DataPath ends where MsgPath begins (byte 164); DefaultOrigin where the
  // message flags begin (byte 6446). The other two have room for 255.
  struct Case {
    size_t At;
    std::string (SystemConfig::*Get)() const;
    size_t Want;
  };
  for (const Case& c :
       {Case{SystemConfigLayout::DataPath, &SystemConfig::DataPath, 163},
        Case{SystemConfigLayout::MsgPath, &SystemConfig::MsgPath, 255},
        Case{SystemConfigLayout::NetmailPath, &SystemConfig::NetmailPath, 255},
        Case{SystemConfigLayout::DefaultOrigin, &SystemConfig::DefaultOrigin, 58}}) {
    SystemConfig config = DamagedAt(c.At, 255);
    EXPECT_EQ((config.*c.Get)(), std::string(c.Want, 'x')) << "field at " << c.At;
  }
}

TEST(SystemConfig, AddressTable) {
  SystemConfig config;
  const size_t at = SystemConfigLayout::AddressTable + size_t{8} * 9;
  for (size_t i = 0; i < 8; ++i) config.Raw[at + i] = uint8_t(i % 2 == 0 ? i + 1 : 0);
  EXPECT_EQ(config.Address(9), (NetAddress{1, 3, 5, 7}));
  EXPECT_EQ(FormatAddress(config.Address(9)), "1:3/5.7");
  EXPECT_EQ(config.Address(0), NetAddress{});
}
