// MBASES.DAT: Renegade's list of message areas, 272-byte records in the
// data directory, record k being area k+1 of the editor. The file belongs to
// the BBS: records are never made from nothing, only read whole, changed
// field by field on their image and written back whole, so the reserved tail
// and the flag bits no screen shows survive.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "bbsdata/le_bytes.h"
#include "bbsdata/typed_record_file.h"
#include "console/bbs_text.h"

namespace AreaLayout {
constexpr size_t Description = 0;  // 1+40, may hold pipe and caret codes
constexpr size_t FileName = 41;    // 1+8: base name of .HDR/.DAT/.SCN in MsgPath
constexpr size_t Path = 50;        // 1+40: message directory (*.MSG for echomail)
constexpr size_t Acs = 91, PostAcs = 112, MciAcs = 133, SysOpAcs = 154;  // 1+20 each
constexpr size_t MaxMessages = 175;                                      // uint16
constexpr size_t Anonymous = 177;                                        // uint8, AnonymousMode
constexpr size_t Password = 178;                                         // 1+20
constexpr size_t BaseFlags = 199;                                        // 16-bit set
constexpr size_t BaseType = 201;                                         // int16
constexpr size_t OriginLine = 203;                                       // 1+50
constexpr size_t TextColour = 254, QuoteColour = 255, TearColour = 256, OriginColour = 257;
constexpr size_t AddressIndex = 258;  // index into the ten network addresses
constexpr size_t Reserved = 259;      // 13 bytes, the BBS's own
}  // namespace AreaLayout

// Longest texts of the string fields.
namespace AreaMax {
constexpr size_t Description = 40, FileName = 8, Path = 40, Acs = 20, Password = 20,
                 OriginLine = 50;
}

enum class AnonymousMode : uint8_t { No = 0, Yes = 1, Forced = 2, DearAbby = 3, AnyName = 4 };
// "No", "Yes", "Forced", "Dear Abby", "Any Name"; empty for a value the BBS
// does not define (it is carried unchanged).
std::string_view AnonymousName(uint8_t mode);
// " 1.  No" .. " 5.  AnyName" for modes 0..4; empty otherwise.
std::string_view AnonymousChoice(uint8_t mode);

enum class BaseType : int16_t { Local = 0, Echomail = 1, Groupmail = 2 };

// Bit n of BaseFlags has the value 1 shl n.
namespace BaseFlag {
constexpr uint16_t VisibleWithoutAccess = 1u << 0;  // U
constexpr uint16_t RealNamesForced = 1u << 1;       // R
constexpr uint16_t InternetBase = 1u << 3;          // I
constexpr uint16_t FilterAnsi = 1u << 4;            // A
constexpr uint16_t StripKludges = 1u << 5;          // K
constexpr uint16_t StripSeenBy = 1u << 6;           // S
constexpr uint16_t StripOrigin = 1u << 7;           // O
constexpr uint16_t AllowPrivate = 1u << 8;          // P
constexpr uint16_t ForceRead = 1u << 9;             // F
constexpr uint16_t AutoPosted = 1u << 10;           // no letter: set by auto-post
constexpr uint16_t AddTearOrigin = 1u << 11;        // T
// The ten bits the flag dialog shows; the others are only carried.
constexpr uint16_t Lettered = VisibleWithoutAccess | RealNamesForced | InternetBase | FilterAnsi |
                              StripKludges | StripSeenBy | StripOrigin | AllowPrivate | ForceRead |
                              AddTearOrigin;
}  // namespace BaseFlag

struct BaseFlagInfo {
  uint16_t Bit;
  char Letter;
  std::string_view DialogText;
};
// The lettered flags in the order of the flag dialog (bits 0, 1, 3 .. 9, 11).
extern const std::array<BaseFlagInfo, 10> kBaseFlags;

// The 14-character summary of the editor screens: "KSO/TI | RUAPF" with a
// hyphen for every clear bit, e.g. "KS-/-- | ---P-".
std::string FlagSummary(uint16_t flags);

// Where a field of the AreaRecord sits in its companion record (TARNBEK.DAT):
// bytes 0..200 are laid out alike; the area's BaseType has no copy, so every
// later field sits 2 bytes lower.
constexpr size_t CompanionOffset(size_t areaOffset) {
  return areaOffset < AreaLayout::BaseType ? areaOffset : areaOffset - 2;
}

// The fields an AreaRecord and a CompanionRecord share, described once by
// their offsets in the AreaRecord; Record holds the `Raw` image, and
// kCompanion moves the offsets to the companion's layout.
template <class Record, bool kCompanion>
class SharedAreaFields {
 public:
  BbsText Description() const { return Text(AreaLayout::Description, AreaMax::Description); }
  void SetDescription(std::string_view t) {
    SetText(AreaLayout::Description, AreaMax::Description, t);
  }
  BbsText FileName() const { return Text(AreaLayout::FileName, AreaMax::FileName); }
  void SetFileName(std::string_view t) { SetText(AreaLayout::FileName, AreaMax::FileName, t); }
  BbsText Path() const { return Text(AreaLayout::Path, AreaMax::Path); }
  void SetPath(std::string_view t) { SetText(AreaLayout::Path, AreaMax::Path, t); }
  BbsText Acs() const { return Text(AreaLayout::Acs, AreaMax::Acs); }
  void SetAcs(std::string_view t) { SetText(AreaLayout::Acs, AreaMax::Acs, t); }
  BbsText PostAcs() const { return Text(AreaLayout::PostAcs, AreaMax::Acs); }
  void SetPostAcs(std::string_view t) { SetText(AreaLayout::PostAcs, AreaMax::Acs, t); }
  BbsText MciAcs() const { return Text(AreaLayout::MciAcs, AreaMax::Acs); }
  void SetMciAcs(std::string_view t) { SetText(AreaLayout::MciAcs, AreaMax::Acs, t); }
  BbsText SysOpAcs() const { return Text(AreaLayout::SysOpAcs, AreaMax::Acs); }
  void SetSysOpAcs(std::string_view t) { SetText(AreaLayout::SysOpAcs, AreaMax::Acs, t); }
  uint16_t MaxMessages() const { return GetWord(Bytes(), At(AreaLayout::MaxMessages)); }
  void SetMaxMessages(uint16_t v) { PutWord(Bytes(), At(AreaLayout::MaxMessages), v); }
  uint8_t Anonymous() const { return GetByte(Bytes(), At(AreaLayout::Anonymous)); }
  void SetAnonymous(uint8_t v) { PutByte(Bytes(), At(AreaLayout::Anonymous), v); }
  BbsText Password() const { return Text(AreaLayout::Password, AreaMax::Password); }
  void SetPassword(std::string_view t) { SetText(AreaLayout::Password, AreaMax::Password, t); }
  uint16_t BaseFlags() const { return GetWord(Bytes(), At(AreaLayout::BaseFlags)); }
  void SetBaseFlags(uint16_t v) { PutWord(Bytes(), At(AreaLayout::BaseFlags), v); }
  BbsText OriginLine() const { return Text(AreaLayout::OriginLine, AreaMax::OriginLine); }
  void SetOriginLine(std::string_view t) {
    SetText(AreaLayout::OriginLine, AreaMax::OriginLine, t);
  }
  uint8_t TextColour() const { return GetByte(Bytes(), At(AreaLayout::TextColour)); }
  void SetTextColour(uint8_t v) { PutByte(Bytes(), At(AreaLayout::TextColour), v); }
  uint8_t QuoteColour() const { return GetByte(Bytes(), At(AreaLayout::QuoteColour)); }
  void SetQuoteColour(uint8_t v) { PutByte(Bytes(), At(AreaLayout::QuoteColour), v); }
  uint8_t TearColour() const { return GetByte(Bytes(), At(AreaLayout::TearColour)); }
  void SetTearColour(uint8_t v) { PutByte(Bytes(), At(AreaLayout::TearColour), v); }
  uint8_t OriginColour() const { return GetByte(Bytes(), At(AreaLayout::OriginColour)); }
  void SetOriginColour(uint8_t v) { PutByte(Bytes(), At(AreaLayout::OriginColour), v); }
  uint8_t AddressIndex() const { return GetByte(Bytes(), At(AreaLayout::AddressIndex)); }
  void SetAddressIndex(uint8_t v) { PutByte(Bytes(), At(AreaLayout::AddressIndex), v); }

 private:
  static constexpr size_t At(size_t areaOffset) {
    return kCompanion ? CompanionOffset(areaOffset) : areaOffset;
  }
  std::span<const uint8_t> Bytes() const { return static_cast<const Record&>(*this).Raw; }
  std::span<uint8_t> Bytes() { return static_cast<Record&>(*this).Raw; }
  BbsText Text(size_t areaOffset, size_t max) const {
    return BbsText(GetPString(Bytes(), At(areaOffset), max));
  }
  void SetText(size_t areaOffset, size_t max, std::string_view t) {
    PutPString(Bytes(), At(areaOffset), max, t);
  }
};

struct AreaRecord : SharedAreaFields<AreaRecord, false> {
  static constexpr size_t Size = 272;
  std::array<uint8_t, Size> Raw{};

  // The one field the companion record has no copy of.
  int16_t BaseType() const { return GetInt16(Raw, AreaLayout::BaseType); }
  void SetBaseType(int16_t v) { PutInt16(Raw, AreaLayout::BaseType, v); }

  bool IsEchomail() const { return BaseType() == int16_t(::BaseType::Echomail); }
};

// MBASES.DAT, opened as DataPath + "MBASES.DAT".
using AreaFile = TypedRecordFile<AreaRecord>;
constexpr std::string_view kAreaFileName = "MBASES.DAT";
// The copy through which deleting tagged areas rebuilds MBASES.DAT.
constexpr std::string_view kAreaCopyFileName = "MBASES.DA1";
