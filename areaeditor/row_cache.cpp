/*
 * Builds the list's row texts from the companion records; a rebuild discards the old rows first.
 */
#include "areaeditor/row_cache.h"

#include "console/text_helpers.h"

RowEntry MakeRowEntry(const CompanionRecord& area) {
  RowEntry row;
  // Codes are stripped before cutting, so they do not use up the permitted length.
  row.Description = CutText(StripCodes(area.Description()), AreaMax::Description);
  row.Acs = area.Acs();
  row.ScanForTwits = area.ScanForTwits();
  row.DaysToDelete = area.DaysToDelete();
  return row;
}

void RowCache::Rebuild(CompanionFile& companions) {
  rows_.clear();
  for (const CompanionRecord& area : companions.ReadAll()) {
    if (rows_.size() == kSlots) break;  // the editor never starts with more areas
    rows_.push_back(MakeRowEntry(area));
  }
}
