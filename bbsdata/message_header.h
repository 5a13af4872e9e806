// A message header of a Renegade message base: 326 bytes in the area's .HDR
// file, one per message, appended as messages are written. Kept as its byte
// image: a header is always rewritten whole from the image that was read,
// so the reserved bytes and the status bits we never touch survive.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "bbsdata/le_bytes.h"
#include "bbsdata/system_config.h"

namespace HeaderLayout {
constexpr size_t From = 0, To = 122;  // MessageParty, 122 bytes each
constexpr size_t TextStart = 244;     // int32: offset in the .DAT file plus 1
constexpr size_t TextLength = 248;    // uint16: bytes of text in the .DAT file
constexpr size_t DateStamp = 252;     // uint32: seconds, see message_dates.h
constexpr size_t Status = 257;        // eight flags (MessageStatus)
constexpr size_t Subject = 260;       // 1+40
constexpr size_t OriginDate = 301;    // 1+19: "05 Mar 95  20:30:00" or "Local"
constexpr size_t ConfigFlags = 322;   // 16-bit, copied from RENEGADE.DAT
}  // namespace HeaderLayout

namespace PartyLayout {
constexpr size_t Size = 122;
constexpr size_t UserNumber = 1;                         // uint16, USERS.DAT record; 0 = not a user
constexpr size_t Name = 3, RealName = 40, AltName = 77;  // 1+36 each
constexpr size_t Zone = 114, Net = 116, Node = 118, Point = 120;
constexpr size_t kMaxName = 36;
}  // namespace PartyLayout

// Status bit n is element n of the set.
namespace MessageStatus {
constexpr uint8_t Deleted = 1u << 0;
constexpr uint8_t Permanent = 1u << 3;  // never deleted by age
constexpr uint8_t NetMail = 1u << 5;
constexpr uint8_t Private = 1u << 6;
}  // namespace MessageStatus

// The sender or the recipient: a view on 122 bytes of a header image. The
// const form reads; the other also writes, one field at a time.
template <class Byte>
class BasicMessageParty {
 public:
  explicit BasicMessageParty(std::span<Byte, PartyLayout::Size> bytes) : b_(bytes) {}

  uint16_t UserNumber() const { return GetWord(b_, PartyLayout::UserNumber); }
  std::string Name() const { return GetPString(b_, PartyLayout::Name, PartyLayout::kMaxName); }
  std::string RealName() const {
    return GetPString(b_, PartyLayout::RealName, PartyLayout::kMaxName);
  }
  std::string AltName() const {
    return GetPString(b_, PartyLayout::AltName, PartyLayout::kMaxName);
  }
  NetAddress Address() const {
    return {GetWord(b_, PartyLayout::Zone), GetWord(b_, PartyLayout::Net),
            GetWord(b_, PartyLayout::Node), GetWord(b_, PartyLayout::Point)};
  }

  void SetUserNumber(uint16_t v) const requires(!std::is_const_v<Byte>) {
    PutWord(b_, PartyLayout::UserNumber, v);
  }
  void SetName(std::string_view t) const requires(!std::is_const_v<Byte>) {
    PutPString(b_, PartyLayout::Name, PartyLayout::kMaxName, t);
  }
  void SetRealName(std::string_view t) const requires(!std::is_const_v<Byte>) {
    PutPString(b_, PartyLayout::RealName, PartyLayout::kMaxName, t);
  }
  void SetAltName(std::string_view t) const requires(!std::is_const_v<Byte>) {
    PutPString(b_, PartyLayout::AltName, PartyLayout::kMaxName, t);
  }
  void SetAddress(const NetAddress& a) const requires(!std::is_const_v<Byte>) {
    PutWord(b_, PartyLayout::Zone, a.Zone);
    PutWord(b_, PartyLayout::Net, a.Net);
    PutWord(b_, PartyLayout::Node, a.Node);
    PutWord(b_, PartyLayout::Point, a.Point);
  }

 private:
  std::span<Byte, PartyLayout::Size> b_;
};
using MessageParty = BasicMessageParty<uint8_t>;
using ConstMessageParty = BasicMessageParty<const uint8_t>;

struct MessageHeader {
  static constexpr size_t Size = 326;
  static constexpr size_t kMaxSubject = 40, kMaxOriginDate = 19;
  // A new header starts as all zero bytes: every field this program does not
  // set, and every status flag, is 0.
  std::array<uint8_t, Size> Raw{};

  MessageParty From() { return MessageParty(Party(HeaderLayout::From)); }
  ConstMessageParty From() const { return ConstMessageParty(Party(HeaderLayout::From)); }
  MessageParty To() { return MessageParty(Party(HeaderLayout::To)); }
  ConstMessageParty To() const { return ConstMessageParty(Party(HeaderLayout::To)); }

  int32_t TextStart() const { return GetInt32(Raw, HeaderLayout::TextStart); }
  void SetTextStart(int32_t v) { PutInt32(Raw, HeaderLayout::TextStart, v); }
  uint16_t TextLength() const { return GetWord(Raw, HeaderLayout::TextLength); }
  void SetTextLength(uint16_t v) { PutWord(Raw, HeaderLayout::TextLength, v); }
  uint32_t DateStamp() const { return GetLong(Raw, HeaderLayout::DateStamp); }
  void SetDateStamp(uint32_t v) { PutLong(Raw, HeaderLayout::DateStamp, v); }
  uint8_t Status() const { return GetByte(Raw, HeaderLayout::Status); }
  void SetStatus(uint8_t v) { PutByte(Raw, HeaderLayout::Status, v); }
  bool Has(uint8_t flag) const { return (Status() & flag) != 0; }
  // Sets or clears the given MessageStatus bits; the other bits stay.
  void SetFlag(uint8_t flag, bool on = true) {
    SetStatus(on ? uint8_t(Status() | flag) : uint8_t(Status() & ~flag));
  }
  std::string Subject() const { return GetPString(Raw, HeaderLayout::Subject, kMaxSubject); }
  void SetSubject(std::string_view t) { PutPString(Raw, HeaderLayout::Subject, kMaxSubject, t); }
  std::string OriginDate() const {
    return GetPString(Raw, HeaderLayout::OriginDate, kMaxOriginDate);
  }
  void SetOriginDate(std::string_view t) {
    PutPString(Raw, HeaderLayout::OriginDate, kMaxOriginDate, t);
  }
  uint16_t ConfigFlags() const { return GetWord(Raw, HeaderLayout::ConfigFlags); }
  void SetConfigFlags(uint16_t v) { PutWord(Raw, HeaderLayout::ConfigFlags, v); }

 private:
  std::span<uint8_t, PartyLayout::Size> Party(size_t at) {
    return std::span<uint8_t, PartyLayout::Size>(Raw.data() + at, PartyLayout::Size);
  }
  std::span<const uint8_t, PartyLayout::Size> Party(size_t at) const {
    return std::span<const uint8_t, PartyLayout::Size>(Raw.data() + at, PartyLayout::Size);
  }
};
