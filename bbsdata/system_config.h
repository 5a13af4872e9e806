// RENEGADE.DAT, the BBS's main configuration: one 9471-byte record, read at
// start-up and never written. Only the directories, the default origin line,
// the message flag set and the ten network addresses are used.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "bbsdata/le_bytes.h"

namespace SystemConfigLayout {
constexpr size_t DataPath = 0, MsgPath = 164, NetmailPath = 5956, DefaultOrigin = 6387;
constexpr size_t ConfigFlags = 6446;   // 16-bit set copied into new message headers
constexpr size_t AddressTable = 6448;  // 10 x (zone, net, node, point), 8 bytes each
// Longest texts: 255, or less where the next field begins sooner, so that a
// damaged length byte never reads into the field after it.
constexpr size_t MaxDataPath = MsgPath - DataPath - 1, MaxMsgPath = 255, MaxNetmailPath = 255,
                 MaxDefaultOrigin = ConfigFlags - DefaultOrigin - 1;
}  // namespace SystemConfigLayout

struct NetAddress {
  uint16_t Zone = 0, Net = 0, Node = 0, Point = 0;
  bool operator==(const NetAddress&) const = default;
};

struct SystemConfig {
  static constexpr size_t Size = 9471;
  std::array<uint8_t, Size> Raw{};

  // The strings are read as long as their length bytes say, within their fields.
  std::string DataPath() const {
    return Text(SystemConfigLayout::DataPath, SystemConfigLayout::MaxDataPath);
  }
  std::string MsgPath() const {
    return Text(SystemConfigLayout::MsgPath, SystemConfigLayout::MaxMsgPath);
  }
  std::string NetmailPath() const {
    return Text(SystemConfigLayout::NetmailPath, SystemConfigLayout::MaxNetmailPath);
  }
  std::string DefaultOrigin() const {
    return Text(SystemConfigLayout::DefaultOrigin, SystemConfigLayout::MaxDefaultOrigin);
  }
  uint16_t ConfigFlags() const { return GetWord(Raw, SystemConfigLayout::ConfigFlags); }
  NetAddress Address(int index) const {
    size_t at = SystemConfigLayout::AddressTable + 8 * size_t(index);
    return {GetWord(Raw, at), GetWord(Raw, at + 2), GetWord(Raw, at + 4), GetWord(Raw, at + 6)};
  }

 private:
  std::string Text(size_t at, size_t max) const { return GetPString(Raw, at, max); }
};

// "zone:net/node.point", unsigned decimals without leading zeros.
std::string FormatAddress(const NetAddress& address);
