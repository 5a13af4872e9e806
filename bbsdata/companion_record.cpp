/*
 * Builds companion records from area records in memory, and opens, makes or replaces the file that
 * holds them. A rebuild joins the record images into one buffer, writes that whole and opens the
 * result afresh, so the handle a caller gets belongs to the new file. Failures leave by three
 * ways: an Opened that carries the error, a thrown RunTimeError, or the end of the run.
 */
#include "bbsdata/companion_record.h"
#include "bbsdata/bbs_files.h"

#include <algorithm>
#include <vector>

#include "bbsdata/area_table.h"
#include "console/platform/replace_file.h"
#include "console/platform/run_time_error.h"
#include "console/program_exit.h"
#include "console/unwritable_file.h"

namespace {
// A length byte above the field's maximum is cut to it, so that a damaged
// MBASES.DAT record gives a sound companion record.
void ClampLength(std::span<uint8_t> raw, size_t at, size_t max) {
  // Only the length byte changes; the characters after it stay as copied.
  if (raw[at] > max) raw[at] = uint8_t(max);
}
}  // namespace

CompanionRecord BuildCompanionRecord(const AreaRecord& area, const SettingsRecord& settings) {
  CompanionRecord c;
  std::copy_n(area.Raw.begin(), CompanionLayout::SharedWithArea, c.Raw.begin());
  // OriginLine, the four colours and AddressIndex follow BaseType in the area.
  constexpr size_t kTail = AreaLayout::Reserved - AreaLayout::OriginLine;
  // BaseType takes bytes 201 and 202 of the area, so the origin line at 203 there lands at 201
  // here.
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

void CompanionFileMissing(int error) {
  // Access denied is told apart first; whatever else went wrong ends the run as a missing file.
  if (error == DosError::kAccessDenied)
    RefuseUnwritableFile(kCompanionFileName, kCompanionFileName);
  FatalMissingFile(kCompanionFileName, kCompanionFileName);
}

Opened<CompanionFile> ReplaceCompanionFile(std::span<const CompanionRecord> records) {
  std::vector<uint8_t> images;
  images.reserve(records.size() * CompanionRecord::Size);
  for (const CompanionRecord& record : records) {
    // The images follow each other in span order without gaps, so record 2 starts at byte 522.
    images.insert(images.end(), record.Raw.begin(), record.Raw.end());
  }
  if (int error = WriteWholeFile(kCompanionFileName, images, Placing::Replace); error != 0) {
    // Access denied alone goes back to the caller; other write errors throw.
    if (error == DosError::kAccessDenied) return Opened<CompanionFile>::Failed(error);
    throw RunTimeError(error, "cannot write " + std::string(kCompanionFileName));
  }
  return OpenCompanionFile();
}

CompanionFile RebuildCompanionFile(std::span<const CompanionRecord> records) {
  Opened<CompanionFile> file = ReplaceCompanionFile(records);
  // This also catches a failure to open the file after it was written.
  if (!file) throw RunTimeError(file.Error(), "cannot write " + std::string(kCompanionFileName));
  return std::move(*file);
}

CompanionFile CreateCompanionFile() {
  return CompanionFile::Create(kCompanionFileName);
}
