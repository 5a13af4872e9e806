// The editor's row cache: the texts of each area's list row, taken from
// TARNBEK.DAT, so that scrolling draws rows without decoding records. The
// tag is not cached: the list reads it from the file for every row drawn.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "bbsdata/companion_record.h"

struct RowEntry {
  BbsText Description;      // without colour codes, at most 40 characters
  uint16_t EndColumn = 77;  // the last list column a row's trailing blanks reach
  uint16_t StartColumn = 1;
  BbsText Acs;
  uint8_t ScanForTwits = 1;
  int16_t DaysToDelete = 0;
};

class RowCache {
 public:
  static constexpr size_t kSlots = 1024;

  RowCache() { rows_.reserve(kSlots); }
  // Refills the cache from every companion record, in file order.
  void Rebuild(CompanionFile& companions);
  void Clear() { rows_.clear(); }
  size_t Size() const { return rows_.size(); }
  const RowEntry& operator[](size_t k) const { return rows_[k]; }

 private:
  std::vector<RowEntry> rows_;
};

RowEntry MakeRowEntry(const CompanionRecord& area);
