/*
 * Maps slots and indexes to byte offsets in the settings image, and keeps that image in step with
 * its file. Edits change only record_ until a save; stored_ remembers what the file last held as
 * far as this run knows. Load, Save and Reload leave the two equal, and SaveTwitCount compares
 * them to decide whether a write is needed.
 */
#include "bbsdata/settings_record.h"

#include <algorithm>
#include <span>

#include "bbsdata/le_bytes.h"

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
  if (!file) {
    RecordFile created = RecordFile::Create(dosPath, SettingsRecord::Size);
    try {
      created.Write(0, DefaultSettings().Raw);
    } catch (const RunTimeError&) {
      // A full disk took part of the defaults: a short TWITS.DAT would stop
      // every later start, so none is left and the next start creates it.
      created.Close();
      EraseFile(dosPath);
      throw;
    }
    file = std::move(created);
  }
  SettingsFile settings(std::move(*file));
  // Fills record_ and stored_ from the file, whether it was just created or already there.
  settings.Reload();
  return settings;
}

void SettingsFile::Save() {
  file_.Write(0, record_.Raw);
  // Updated only after the write returns, so a write that throws leaves the old image for later
  // comparisons.
  stored_ = record_.Raw;
}
void SettingsFile::SaveTwitCount(int slot) {
  const size_t at = SettingsLayout::TwitCount + 2 * size_t(slot);
  const auto count = std::span(record_.Raw).subspan(at, 2);
  if (std::equal(count.begin(), count.end(), stored_.begin() + std::ptrdiff_t(at))) return;
  file_.WriteWithin(0, at, count);
  // Copies just these two bytes; other unsaved edits in record_ are not marked as stored.
  std::copy(count.begin(), count.end(), stored_.begin() + std::ptrdiff_t(at));
}
void SettingsFile::Reload() {
  // Replaces the whole image, so edits not yet saved are lost.
  file_.Read(0, record_.Raw);
  stored_ = record_.Raw;
}
void SettingsFile::Close() {
  if (file_.IsOpen()) file_.Close();
}
