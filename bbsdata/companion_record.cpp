#include "bbsdata/companion_record.h"
#include "bbsdata/bbs_files.h"

#include <algorithm>

#include "bbsdata/area_table.h"

namespace {
// A length byte above the field's maximum is cut to it, so that a damaged
// MBASES.DAT record gives a sound companion record.
void ClampLength(std::span<uint8_t> raw, size_t at, size_t max) {
  if (raw[at] > max) raw[at] = uint8_t(max);
}
}  // namespace

CompanionRecord BuildCompanionRecord(const AreaRecord& area, const SettingsRecord& settings) {
  CompanionRecord c;
  std::copy_n(area.Raw.begin(), CompanionLayout::SharedWithArea, c.Raw.begin());
  // OriginLine, the four colours and AddressIndex follow BaseType in the area.
  constexpr size_t kTail = AreaLayout::Reserved - AreaLayout::OriginLine;
  std::copy_n(area.Raw.begin() + AreaLayout::OriginLine, kTail,
              c.Raw.begin() + CompanionLayout::OriginLine);
  ClampLength(c.Raw, CompanionLayout::Description, AreaMax::Description);
  ClampLength(c.Raw, CompanionLayout::FileName, AreaMax::FileName);
  ClampLength(c.Raw, CompanionLayout::Path, AreaMax::Path);
  for (size_t at : {CompanionLayout::Acs, CompanionLayout::PostAcs, CompanionLayout::MciAcs,
                    CompanionLayout::SysOpAcs, CompanionLayout::Password}) {
    ClampLength(c.Raw, at, AreaMax::Acs);
  }
  ClampLength(c.Raw, CompanionLayout::OriginLine, AreaMax::OriginLine);

  AreaSettings found = LookUpAreaSettings(settings, area.FileName().Bytes());
  c.SetTagged(0);
  c.SetScanForTwits(found.ScanForTwits);
  c.SetDaysToDelete(found.DaysToDelete);
  return c;
}

Opened<CompanionFile> OpenCompanionFile() {
  return CompanionFile::Open(kCompanionFileName);
}

CompanionFile CreateCompanionFile() {
  return CompanionFile::Create(kCompanionFileName);
}
