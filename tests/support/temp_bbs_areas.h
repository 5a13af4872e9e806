// Message areas for a TempBbs: MBASES.DAT, TARNBEK.DAT and TWITS.DAT's
// settings table built and read back in code. Area records start from a
// patterned image, so a test sees every byte a job should not touch.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "bbsdata/area_record.h"
#include "bbsdata/companion_record.h"
#include "bbsdata/settings_record.h"
#include "support/temp_bbs.h"

// Area k with a patterned image and the given file name, "Area k" as its
// description and C:\OLD\k\ as its path.
inline AreaRecord PatternedAreaRecord(int k, std::string_view fileName) {
  AreaRecord area;
  for (size_t i = 0; i < AreaRecord::Size; ++i) area.Raw[i] = uint8_t(size_t(k) * 31 + i);
  area.SetDescription("Area " + std::to_string(k));
  area.SetFileName(fileName);
  area.SetPath("C:\\OLD\\" + std::to_string(k) + "\\");
  return area;
}

// n patterned areas with the file names AREA0 .. AREAn-1 and short texts
// in every string field (the pattern stays in the bytes after them).
inline std::vector<AreaRecord> NumberedAreas(int n) {
  std::vector<AreaRecord> areas;
  for (int k = 0; k < n; ++k) {
    AreaRecord area = PatternedAreaRecord(k, "AREA" + std::to_string(k));
    const std::string num = std::to_string(k);
    area.SetAcs("s" + num);
    area.SetPostAcs("p" + num);
    area.SetMciAcs("m" + num);
    area.SetSysOpAcs("o" + num);
    area.SetPassword("PW" + num);
    area.SetOriginLine("Origin " + num);
    areas.push_back(area);
  }
  return areas;
}

template <class Record>
std::string RecordImages(const std::vector<Record>& records) {
  std::string bytes;
  for (const Record& r : records) bytes.append(r.Raw.begin(), r.Raw.end());
  return bytes;
}

template <class Record>
std::vector<Record> RecordsOf(const std::string& bytes) {
  std::vector<Record> records(bytes.size() / Record::Size);
  for (size_t k = 0; k < records.size(); ++k) {
    for (size_t i = 0; i < Record::Size; ++i) {
      records[k].Raw[i] = uint8_t(bytes[k * Record::Size + i]);
    }
  }
  return records;
}

inline void WriteAreaFile(const TempBbs& bbs, const std::vector<AreaRecord>& areas) {
  bbs.WriteFile("Data/Mbases.Dat", RecordImages(areas));
}
inline std::vector<AreaRecord> ReadAreaFile(const TempBbs& bbs) {
  return RecordsOf<AreaRecord>(bbs.ReadFile("Data/Mbases.Dat"));
}
// TARNBEK.DAT in the main directory.
inline std::vector<CompanionRecord> ReadCompanionFile(const TempBbs& bbs) {
  return RecordsOf<CompanionRecord>(bbs.ReadFile("TARNBEK.DAT"));
}
inline SettingsRecord ReadSettingsFile(const TempBbs& bbs) {
  std::string bytes = bbs.ReadFile("TWITS.DAT");
  SettingsRecord record;
  for (size_t i = 0; i < SettingsRecord::Size && i < bytes.size(); ++i) {
    record.Raw[i] = uint8_t(bytes[i]);
  }
  return record;
}
