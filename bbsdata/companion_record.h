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

namespace CompanionLayout {
using AreaLayout::Description, AreaLayout::FileName, AreaLayout::Path, AreaLayout::Acs,
    AreaLayout::PostAcs, AreaLayout::MciAcs, AreaLayout::SysOpAcs, AreaLayout::MaxMessages,
    AreaLayout::Anonymous, AreaLayout::Password, AreaLayout::BaseFlags;
constexpr size_t SharedWithArea = AreaLayout::BaseType;  // bytes 0..200 copy the AreaRecord's
constexpr size_t OriginLine = CompanionOffset(AreaLayout::OriginLine);      // 201, 1+50
constexpr size_t TextColour = CompanionOffset(AreaLayout::TextColour);      // 252
constexpr size_t QuoteColour = CompanionOffset(AreaLayout::QuoteColour);    // 253
constexpr size_t TearColour = CompanionOffset(AreaLayout::TearColour);      // 254
constexpr size_t OriginColour = CompanionOffset(AreaLayout::OriginColour);  // 255
constexpr size_t AddressIndex = CompanionOffset(AreaLayout::AddressIndex);  // 256
constexpr size_t Tagged = 257;        // 1 = tagged in the area editor
constexpr size_t ScanForTwits = 258;  // 1 = Yes
constexpr size_t DaysToDelete = 259;  // int16
static_assert(OriginLine == 201 && OriginColour == 255 && AddressIndex == 256);
}  // namespace CompanionLayout

// The area's fields (SharedAreaFields, at the companion's offsets) and our
// own three.
struct CompanionRecord : SharedAreaFields<CompanionRecord, true> {
  static constexpr size_t Size = 261;
  std::array<uint8_t, Size> Raw{};

  uint8_t Tagged() const { return GetByte(Raw, CompanionLayout::Tagged); }
  void SetTagged(uint8_t v) { PutByte(Raw, CompanionLayout::Tagged, v); }
  uint8_t ScanForTwits() const { return GetByte(Raw, CompanionLayout::ScanForTwits); }
  void SetScanForTwits(uint8_t v) { PutByte(Raw, CompanionLayout::ScanForTwits, v); }
  int16_t DaysToDelete() const { return GetInt16(Raw, CompanionLayout::DaysToDelete); }
  void SetDaysToDelete(int16_t v) { PutInt16(Raw, CompanionLayout::DaysToDelete, v); }
};

// The companion record of an area: its fields copied (a damaged length byte
// cut to the field's maximum), not tagged, and the two per-area settings
// looked up in the AreaTable by file name (Yes / 0 when the name has no
// entry). The caller reloads the settings first.
CompanionRecord BuildCompanionRecord(const AreaRecord& area, const SettingsRecord& settings);

// TARNBEK.DAT in the current directory (the BBS main directory).
using CompanionFile = TypedRecordFile<CompanionRecord>;
constexpr std::string_view kCompanionFileName = "TARNBEK.DAT";
