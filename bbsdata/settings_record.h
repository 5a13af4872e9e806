// TWITS.DAT: the program's settings, one 12952-byte record in the BBS main
// directory: the twit list and its counters, the per-area settings keyed by
// area file name, and the activity-log settings. Kept as its byte image, so
// the reserved block and anything we do not decode survive every save.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "console/activity_log.h"
#include "console/bbs_text.h"
#include "console/record_file.h"

namespace SettingsLayout {
constexpr size_t TwitName = 0;         // 10 x (1+36), slot i at 37*i
constexpr size_t TwitCount = 370;      // 10 x int16, slot i at 370 + 2*i
constexpr size_t AreaTable = 390;      // 1024 x 12 bytes
constexpr size_t Reserved = 12678;     // 256 bytes
constexpr size_t LogFileName = 12934;  // 1+12
constexpr size_t LogTwitFilter = 12947, LogAreasEditor = 12948, LogMsgDeleting = 12949,
                 LogAreasBbsImport = 12950, LogAutoPosting = 12951;
// AreaSettings entry
constexpr size_t EntryFileName = 0 /*1+8*/, EntryScanForTwits = 9, EntryDaysToDelete = 10;
constexpr size_t EntrySize = 12;
}  // namespace SettingsLayout

struct AreaSettings {
  std::string FileName;  // empty: a free entry
  uint8_t ScanForTwits = 1;
  int16_t DaysToDelete = 0;
};

struct SettingsRecord {
  static constexpr size_t Size = 12952;
  static constexpr int kTwits = 10;
  static constexpr int kAreas = 1024;
  static constexpr size_t kMaxTwitName = 36;
  static constexpr size_t kMaxLogFileName = 12;

  std::array<uint8_t, Size> Raw{};

  BbsText TwitName(int slot) const;
  void SetTwitName(int slot, std::string_view name);
  int16_t TwitCount(int slot) const;
  void SetTwitCount(int slot, int16_t count);
  AreaSettings Area(int k) const;
  void SetArea(int k, const AreaSettings& entry);
  BbsText LogFileName() const;
  void SetLogFileName(std::string_view name);
  // The five gates, in the order of the logging-levels screen:
  // 0 "~" twit filter, 1 "!" areas editor, 2 "@" deleting, 3 "#" import, 4 "%" posting.
  uint8_t LogToggle(int index) const;
  void SetLogToggle(int index, uint8_t value);
  LogSettings Log() const;
};

// A record as TWITS.DAT is created: no twits, all counters 0, every table
// entry free (scan Yes, days 0), reserved block zero, no log, toggles No.
SettingsRecord DefaultSettings();

// TWITS.DAT, open from start-up to the end of the run, and the in-memory
// record it is written through from.
class SettingsFile {
 public:
  // Opens TWITS.DAT in the current directory, creating it with defaults
  // when there is none, and reads the record. One that is there but may
  // not be written ends the run with what is wrong and what to do.
  static SettingsFile Load(std::string_view dosPath = "TWITS.DAT");

  SettingsRecord& Record() { return record_; }
  const SettingsRecord& Record() const { return record_; }
  // Writes the in-memory record as record 0: the bytes that changed since
  // the last Reload or Save, nothing else.
  void Save();
  // Writes the slot's counter alone, in place, when it differs from what
  // the file was last given or gave; the rest of the record on disk stays as
  // it is, so a twit name or log setting changed on another node meanwhile
  // survives. With no other writer the file ends as a whole-record save
  // would leave it.
  void SaveTwitCount(int slot);
  // Reads record 0 again into memory.
  void Reload();
  void Close();

 private:
  SettingsFile(RecordFile file) : file_(std::move(file)) {}
  RecordFile file_;
  SettingsRecord record_;
  std::array<uint8_t, SettingsRecord::Size> stored_{};  // the image last read or written
};
