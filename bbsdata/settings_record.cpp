#include "bbsdata/settings_record.h"

#include <algorithm>
#include <span>

#include "bbsdata/le_bytes.h"
#include "console/platform/replace_file.h"
#include "console/platform/run_time_error.h"
#include "console/stop_request.h"
#include "console/unwritable_file.h"

using SettingsLayout::EntryDaysToDelete, SettingsLayout::EntryFileName,
    SettingsLayout::EntryScanForTwits, SettingsLayout::EntrySize;

BbsText SettingsRecord::TwitName(int slot) const {
  // Slots run from 0 to 9: slot 9 starts at 333, and 37 * 10 = 370 would already be the first
  // counter.
  return BbsText(GetPString(Raw, SettingsLayout::TwitName + 37 * size_t(slot), kMaxTwitName));
}
void SettingsRecord::SetTwitName(int slot, std::string_view name) {
  PutPString(Raw, SettingsLayout::TwitName + 37 * size_t(slot), kMaxTwitName, name);
}
int16_t SettingsRecord::TwitCount(int slot) const {
  return GetInt16(Raw, SettingsLayout::TwitCount + 2 * size_t(slot));
}
void SettingsRecord::SetTwitCount(int slot, int16_t count) {
  PutInt16(Raw, SettingsLayout::TwitCount + 2 * size_t(slot), count);
}

AreaSettings SettingsRecord::Area(int k) const {
  // Entry 2 starts at 390 + 24 = 414, with its scan byte at 423 and its days at 424.
  size_t at = SettingsLayout::AreaTable + EntrySize * size_t(k);
  return {GetPString(Raw, at + EntryFileName, 8), GetByte(Raw, at + EntryScanForTwits),
          GetInt16(Raw, at + EntryDaysToDelete)};
}
void SettingsRecord::SetArea(int k, const AreaSettings& entry) {
  size_t at = SettingsLayout::AreaTable + EntrySize * size_t(k);
  PutPString(Raw, at + EntryFileName, 8, entry.FileName);
  PutByte(Raw, at + EntryScanForTwits, entry.ScanForTwits);
  PutInt16(Raw, at + EntryDaysToDelete, entry.DaysToDelete);
}

BbsText SettingsRecord::LogFileName() const {
  return BbsText(GetPString(Raw, SettingsLayout::LogFileName, kMaxLogFileName));
}
void SettingsRecord::SetLogFileName(std::string_view name) {
  PutPString(Raw, SettingsLayout::LogFileName, kMaxLogFileName, name);
}
uint8_t SettingsRecord::LogToggle(int index) const {
  // The five toggles are adjacent bytes, so index 4 lands on LogAutoPosting at 12951.
  return GetByte(Raw, SettingsLayout::LogTwitFilter + size_t(index));
}
void SettingsRecord::SetLogToggle(int index, uint8_t value) {
  PutByte(Raw, SettingsLayout::LogTwitFilter + size_t(index), value);
}

LogSettings SettingsRecord::Log() const {
  return {LogFileName().Bytes(), LogToggle(0) != 0, LogToggle(1) != 0,
          LogToggle(2) != 0,     LogToggle(3) != 0, LogToggle(4) != 0};
}

SettingsRecord DefaultSettings() {
  SettingsRecord record;  // all zero: empty names, zero counters and toggles
  // Zero bytes alone are not the defaults: AreaSettings has ScanForTwits = 1, which must be
  // written into each entry.
  for (int k = 0; k < SettingsRecord::kAreas; ++k) record.SetArea(k, AreaSettings{});
  return record;
}

SettingsFile SettingsFile::Load(std::string_view dosPath) {
  auto file = RecordFile::Open(dosPath, SettingsRecord::Size);
  if (!file && file.Error() == DosError::kFileNotFound) {
    // Made whole beside its name and then named, so that another node
    // starting at the same moment finds no TWITS.DAT or a whole one; when
    // it made its own first, that one is used.
    const SettingsRecord defaults = DefaultSettings();
    int made = WriteWholeFile(dosPath, defaults.Raw, Placing::OnlyIfAbsent);
    if (made == DosError::kAccessDenied) RefuseUnwritableFile(dosPath, dosPath);
    if (made != 0 && made != kNameTaken) {
      throw RunTimeError(made, "cannot create " + std::string(dosPath));
    }
    file = RecordFile::Open(dosPath, SettingsRecord::Size);
  }
  if (!file) {
    // It is there but may not be written: making it anew could only fail
    // too, or lose the sysop's settings.
    if (file.Error() == DosError::kAccessDenied) RefuseUnwritableFile(dosPath, dosPath);
    throw RunTimeError(file.Error(), "cannot open " + std::string(dosPath));
  }
  SettingsFile settings(std::move(*file));
  settings.Reload();
  return settings;
}

// Only the bytes that differ from what the file was last given or gave,
// each run of them with one write, and no stop between them: a field
// changed on another node meanwhile survives, and a page torn by a crash
// can only be one that was meant to change.
void SettingsFile::Save() {
  StopHold hold;
  const auto& now = record_.Raw;
  for (size_t at = 0; at < now.size();) {
    if (now[at] == stored_[at]) {
      ++at;
      continue;
    }
    size_t end = at;
    while (end < now.size() && now[end] != stored_[end]) ++end;
    file_.WriteWithin(0, at, std::span(now).subspan(at, end - at));
    at = end;
  }
  stored_ = now;
}
void SettingsFile::SaveTwitCount(int slot) {
  const size_t at = SettingsLayout::TwitCount + 2 * size_t(slot);
  const auto count = std::span(record_.Raw).subspan(at, 2);
  if (std::equal(count.begin(), count.end(), stored_.begin() + std::ptrdiff_t(at))) return;
  file_.WriteWithin(0, at, count);
  std::copy(count.begin(), count.end(), stored_.begin() + std::ptrdiff_t(at));
}
void SettingsFile::Reload() {
  file_.Read(0, record_.Raw);
  stored_ = record_.Raw;
}
void SettingsFile::Close() {
  if (file_.IsOpen()) file_.Close();
}
