// MBASES.DAT images for the posting tests: records built in code from a
// patterned image, so that a test sees every byte the job should not touch.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "bbsdata/area_record.h"
#include "support/temp_bbs.h"

inline AreaRecord PatternedArea(int k, std::string_view fileName) {
  AreaRecord area;
  for (size_t i = 0; i < AreaRecord::Size; ++i) area.Raw[i] = uint8_t(k * 31 + i);
  area.SetDescription("Area " + std::to_string(k));
  area.SetFileName(fileName);
  area.SetPath("C:\\OLD\\" + std::to_string(k) + "\\");
  return area;
}

inline std::string AreaImages(const std::vector<AreaRecord>& areas) {
  std::string bytes;
  for (const AreaRecord& area : areas) bytes.append(area.Raw.begin(), area.Raw.end());
  return bytes;
}

inline void WriteAreas(const TempBbs& bbs, const std::vector<AreaRecord>& areas) {
  bbs.WriteFile("Data/Mbases.Dat", AreaImages(areas));
}

inline std::vector<AreaRecord> ReadAreas(const TempBbs& bbs) {
  std::string bytes = bbs.ReadFile("Data/Mbases.Dat");
  std::vector<AreaRecord> areas(bytes.size() / AreaRecord::Size);
  for (size_t k = 0; k < areas.size(); ++k) {
    for (size_t i = 0; i < AreaRecord::Size; ++i) {
      areas[k].Raw[i] = uint8_t(bytes[k * AreaRecord::Size + i]);
    }
  }
  return areas;
}
