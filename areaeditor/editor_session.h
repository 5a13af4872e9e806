// What the screens of the area editor share while it runs: the two record
// files it keeps in step (MBASES.DAT record k and TARNBEK.DAT record k
// describe area k + 1), the ten network addresses as they were when editing
// started, the list position and the row cache. It lives from the editor's
// entry to its save; the files close when it ends.
#pragma once

#include <array>
#include <vector>

#include "areaeditor/row_cache.h"
#include "bbsdata/area_record.h"
#include "bbsdata/bbs.h"
#include "bbsdata/companion_record.h"
#include "bbsdata/system_config.h"

// The list window: columns 2-79, rows 7-23 of the screen. List columns and
// lines count from 1 inside it.
namespace ListWindow {
constexpr int kLeft = 2, kTop = 7, kRight = 79, kBottom = 23;
constexpr int kLines = 17;
constexpr int Row(int line) {
  return kTop - 1 + line;
}
constexpr int Column(int listColumn) {
  return kLeft - 1 + listColumn;
}
}  // namespace ListWindow

// Indices are 0-based areas; Line is the cursor line in the list window.
struct ListPosition {
  int Current = 0;
  int First = 0;
  int Last = -1;
  int Line = 1;
};

struct EditorSession {
  static constexpr int kMaxAreas = 1024;

  EditorSession(Bbs& bbs, AreaFile areas, CompanionFile companions, std::vector<AreaRecord> shown)
      : Context(bbs),
        Areas(std::move(areas)),
        Companions(std::move(companions)),
        Shown(std::move(shown)),
        AreaCount(int(Shown.size())) {}

  Bbs& Context;
  AreaFile Areas;            // MBASES.DAT
  CompanionFile Companions;  // TARNBEK.DAT
  // MBASES.DAT as this editor last read or wrote it, record for record:
  // what the sysop was shown. A delete of tagged areas acts only while the
  // file on disk still is exactly this.
  std::vector<AreaRecord> Shown;
  std::array<NetAddress, 10> Addresses{};
  ListPosition List;
  RowCache Rows;
  int AreaCount = 0;

  SettingsFile& Settings() { return Context.Settings(); }
  // MBASES.DAT record k written, and the image kept in step.
  void WriteArea(int k, const AreaRecord& area) {
    Areas.Write(uint32_t(k), area);
    if (size_t(k) < Shown.size()) Shown[size_t(k)] = area;
  }
  // The address an area's AddressIndex names, or nothing past the ten.
  const NetAddress* Address(int index) const {
    return index >= 0 && index < int(Addresses.size()) ? &Addresses[size_t(index)] : nullptr;
  }
};

// A tag the editor set; TARNBEK.DAT is rebuilt untagged on entry.
inline bool IsTagged(const CompanionRecord& area) {
  return area.Tagged() != 0;
}
