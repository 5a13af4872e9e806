/*
 * Compares MBASES.DA1 with MBASES.DAT and puts the result into words. DescribeAreaCopy reads both
 * files whole into an AreaCopyState, and AreaCopyAdvice works from that state alone, without
 * touching the files.
 */
#include "bbsdata/area_copy.h"

#include <vector>

#include "bbsdata/bbs.h"

namespace {

std::vector<AreaRecord> ReadWhole(Opened<AreaFile> file) {
  // A file that does not open counts as one with 0 areas.
  if (!file) return {};
  std::vector<AreaRecord> areas = file->ReadAll();
  file->Close();
  return areas;
}

bool SameRecords(const std::vector<AreaRecord>& a, const std::vector<AreaRecord>& b) {
  // Checked first, so that the loop can index b by the size of a.
  if (a.size() != b.size()) return false;
  for (size_t k = 0; k < a.size(); ++k) {
    // The whole image is compared, so a change in the reserved bytes also makes the files differ.
    if (a[k].Raw != b[k].Raw) return false;
  }
  return true;
}

}  // namespace

AreaCopyState DescribeAreaCopy(const Bbs& bbs) {
  AreaCopyState state;
  const std::vector<AreaRecord> copy = ReadWhole(bbs.OpenAreaCopy());
  const std::vector<AreaRecord> now = ReadWhole(bbs.OpenAreas());
  state.CopyAreas = uint32_t(copy.size());
  state.FileAreas = uint32_t(now.size());
  state.Same = SameRecords(copy, now);
  return state;
}

std::string AreaCopyAdvice(const AreaCopyState& state) {
  const std::string held = std::to_string(state.CopyAreas), now = std::to_string(state.FileAreas);
  std::string text = "MBASES.DA1 Exists: A Delete Of Tagged Areas Was Cut Short. ";
  if (state.Same) {
    return text + "It Holds The Same " + held +
           " Areas As MBASES.DAT, Which The Delete Did Not Change: Remove MBASES.DA1.";
  }
  return text + "It Holds The " + held + " Areas From Before The Delete; MBASES.DAT Has " + now +
         ". Copy It Over MBASES.DAT For All " + held + ", Or Remove It To Keep The " + now + ".";
}
