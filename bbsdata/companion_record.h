// TARNBEK.DAT: one 261-byte companion record per message area, record k
// belonging to MBASES.DAT record k. A working copy of each area's editable
// fields plus our own per-area fields (tag mark, "Scan For Twits", "Days To
// Delete Msgs"). Bytes 0..200 are laid out as in the AreaRecord; the area's
// BaseType has no copy, so every later field sits 2 bytes lower, and the
// area's reserved tail has no copy either.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "bbsdata/area_record.h"
#include "bbsdata/le_bytes.h"
#include "bbsdata/settings_record.h"
#include "bbsdata/typed_record_file.h"
#include "console/bbs_text.h"

namespace CompanionLayout {
using AreaLayout::Description, AreaLayout::FileName, AreaLayout::Path, AreaLayout::Acs,
    AreaLayout::PostAcs, AreaLayout::MciAcs, AreaLayout::SysOpAcs, AreaLayout::MaxMessages,
    AreaLayout::Anonymous, AreaLayout::Password, AreaLayout::BaseFlags;
constexpr size_t SharedWithArea = 201;  // bytes 0..200 copy the AreaRecord's
constexpr size_t OriginLine = 201;      // 1+50 (AreaRecord 203)
constexpr size_t TextColour = 252, QuoteColour = 253, TearColour = 254, OriginColour = 255;
constexpr size_t AddressIndex = 256;
constexpr size_t Tagged = 257;        // 1 = tagged in the area editor
constexpr size_t ScanForTwits = 258;  // 1 = Yes
constexpr size_t DaysToDelete = 259;  // int16
}  // namespace CompanionLayout

struct CompanionRecord {
  static constexpr size_t Size = 261;
  std::array<uint8_t, Size> Raw{};

  BbsText Description() const { return Text(CompanionLayout::Description, AreaMax::Description); }
  void SetDescription(std::string_view t) {
    SetText(CompanionLayout::Description, AreaMax::Description, t);
  }
  BbsText FileName() const { return Text(CompanionLayout::FileName, AreaMax::FileName); }
  void SetFileName(std::string_view t) { SetText(CompanionLayout::FileName, AreaMax::FileName, t); }
  BbsText Path() const { return Text(CompanionLayout::Path, AreaMax::Path); }
  void SetPath(std::string_view t) { SetText(CompanionLayout::Path, AreaMax::Path, t); }
  BbsText Acs() const { return Text(CompanionLayout::Acs, AreaMax::Acs); }
  void SetAcs(std::string_view t) { SetText(CompanionLayout::Acs, AreaMax::Acs, t); }
  BbsText PostAcs() const { return Text(CompanionLayout::PostAcs, AreaMax::Acs); }
  void SetPostAcs(std::string_view t) { SetText(CompanionLayout::PostAcs, AreaMax::Acs, t); }
  BbsText MciAcs() const { return Text(CompanionLayout::MciAcs, AreaMax::Acs); }
  void SetMciAcs(std::string_view t) { SetText(CompanionLayout::MciAcs, AreaMax::Acs, t); }
  BbsText SysOpAcs() const { return Text(CompanionLayout::SysOpAcs, AreaMax::Acs); }
  void SetSysOpAcs(std::string_view t) { SetText(CompanionLayout::SysOpAcs, AreaMax::Acs, t); }
  uint16_t MaxMessages() const { return GetWord(Raw, CompanionLayout::MaxMessages); }
  void SetMaxMessages(uint16_t v) { PutWord(Raw, CompanionLayout::MaxMessages, v); }
  uint8_t Anonymous() const { return GetByte(Raw, CompanionLayout::Anonymous); }
  void SetAnonymous(uint8_t v) { PutByte(Raw, CompanionLayout::Anonymous, v); }
  BbsText Password() const { return Text(CompanionLayout::Password, AreaMax::Password); }
  void SetPassword(std::string_view t) { SetText(CompanionLayout::Password, AreaMax::Password, t); }
  uint16_t BaseFlags() const { return GetWord(Raw, CompanionLayout::BaseFlags); }
  void SetBaseFlags(uint16_t v) { PutWord(Raw, CompanionLayout::BaseFlags, v); }
  BbsText OriginLine() const { return Text(CompanionLayout::OriginLine, AreaMax::OriginLine); }
  void SetOriginLine(std::string_view t) {
    SetText(CompanionLayout::OriginLine, AreaMax::OriginLine, t);
  }
  uint8_t TextColour() const { return GetByte(Raw, CompanionLayout::TextColour); }
  void SetTextColour(uint8_t v) { PutByte(Raw, CompanionLayout::TextColour, v); }
  uint8_t QuoteColour() const { return GetByte(Raw, CompanionLayout::QuoteColour); }
  void SetQuoteColour(uint8_t v) { PutByte(Raw, CompanionLayout::QuoteColour, v); }
  uint8_t TearColour() const { return GetByte(Raw, CompanionLayout::TearColour); }
  void SetTearColour(uint8_t v) { PutByte(Raw, CompanionLayout::TearColour, v); }
  uint8_t OriginColour() const { return GetByte(Raw, CompanionLayout::OriginColour); }
  void SetOriginColour(uint8_t v) { PutByte(Raw, CompanionLayout::OriginColour, v); }
  uint8_t AddressIndex() const { return GetByte(Raw, CompanionLayout::AddressIndex); }
  void SetAddressIndex(uint8_t v) { PutByte(Raw, CompanionLayout::AddressIndex, v); }
  uint8_t Tagged() const { return GetByte(Raw, CompanionLayout::Tagged); }
  void SetTagged(uint8_t v) { PutByte(Raw, CompanionLayout::Tagged, v); }
  uint8_t ScanForTwits() const { return GetByte(Raw, CompanionLayout::ScanForTwits); }
  void SetScanForTwits(uint8_t v) { PutByte(Raw, CompanionLayout::ScanForTwits, v); }
  int16_t DaysToDelete() const { return GetInt16(Raw, CompanionLayout::DaysToDelete); }
  void SetDaysToDelete(int16_t v) { PutInt16(Raw, CompanionLayout::DaysToDelete, v); }

 private:
  BbsText Text(size_t at, size_t max) const { return BbsText(GetPString(Raw, at, max)); }
  void SetText(size_t at, size_t max, std::string_view t) { PutPString(Raw, at, max, t); }
};

// The companion record of an area: its fields copied (a damaged length byte
// cut to the field's maximum), not tagged, and the two per-area settings
// looked up in the AreaTable by file name (Yes / 0 when the name has no
// entry). The caller reloads the settings first.
CompanionRecord BuildCompanionRecord(const AreaRecord& area, const SettingsRecord& settings);

// TARNBEK.DAT in the current directory (the BBS main directory).
using CompanionFile = TypedRecordFile<CompanionRecord>;
constexpr std::string_view kCompanionFileName = "TARNBEK.DAT";
std::optional<CompanionFile> OpenCompanionFile(int* error = nullptr);
// Empties (or makes) TARNBEK.DAT for a rebuild.
CompanionFile CreateCompanionFile();
