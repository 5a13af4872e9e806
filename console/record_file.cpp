/*
 * Turns record numbers into byte positions, record k starting at k * recordSize_, and checks that
 * buffers hold whole records before DosFile moves the bytes. Read and Write insist on exactly one
 * record and then go through ReadRun and WriteRun; Append goes through Write. Open hands a failure
 * back to the caller, whereas Create throws it. The record size must be above zero, since Count
 * and CheckSize divide by it.
 */
#include "console/record_file.h"

#include <string>

#include "console/file_message.h"
#include "console/platform/dos_files.h"
#include "console/platform/run_time_error.h"

RecordFile::RecordFile(DosFile file, size_t recordSize)
    : file_(std::make_unique<DosFile>(std::move(file))), recordSize_(recordSize) {}
// The moves and the destructor are defaulted here because the header only declares DosFile, and
// unique_ptr needs the complete type to delete it.
RecordFile::RecordFile(RecordFile&&) noexcept = default;
RecordFile& RecordFile::operator=(RecordFile&&) noexcept = default;
RecordFile::~RecordFile() = default;

const std::string& RecordFile::Name() const {
  return file_->Name();
}

bool RecordFile::IsOpen() const {
  // A moved-from RecordFile has a null file_, so the pointer is tested before the file is asked.
  return file_ && file_->IsOpen();
}

Opened<RecordFile> RecordFile::Open(std::string_view dosPath, size_t recordSize) {
  auto file = DosFile::Open(dosPath, OpenMode::ReadWrite);
  if (!file) return Opened<RecordFile>::FailedAs(file);
  return RecordFile(std::move(*file), recordSize);
}

RecordFile RecordFile::Create(std::string_view dosPath, size_t recordSize,
                              std::source_location where) {
  auto file = DosFile::Open(dosPath, OpenMode::Create);
  if (!file) {
    throw RunTimeError(file.Error(),
                       "cannot create " + FileMessage(dosPath, dosPath, file.Error(), file.Fault(),
                                                      FileUse::Create),
                       where);
  }
  return RecordFile(std::move(*file), recordSize);
}

uint32_t RecordFile::Count(std::source_location where) {
  // The division drops a partial tail: 1050 bytes of 100-byte records count as 10.
  return uint32_t(file_->Size(where) / recordSize_);
}

void RecordFile::CheckSize(size_t bytes, std::source_location where) const {
  if (bytes == 0 || bytes % recordSize_ != 0) {
    throw RunTimeError(DosError::kInvalidPointerOperation,
                       Name() + ": buffer is not a whole number of records", where);
  }
}

void RecordFile::Read(uint32_t k, std::span<uint8_t> image, std::source_location where) {
  // CheckSize(0) throws whatever the record size, so it serves here to raise the usual error.
  // Without this test a buffer of two records would pass ReadRun's check for whole records.
  if (image.size() != recordSize_) CheckSize(0, where);
  ReadRun(k, image, where);
}

void RecordFile::ReadRun(uint32_t first, std::span<uint8_t> images, std::source_location where) {
  CheckSize(images.size(), where);
  // The record number is widened before multiplying, so positions past 4 GB do not wrap: record
  // 50,000,000 of 100 bytes starts at 5,000,000,000.
  size_t got = file_->ReadAt(uint64_t(first) * recordSize_, images, where);
  if (got != images.size()) {
    throw RunTimeError(DosError::kDiskReadError,
                       Name() + ": short read at record " + std::to_string(first), where);
  }
}

void RecordFile::Write(uint32_t k, std::span<const uint8_t> image, std::source_location where) {
  if (image.size() != recordSize_) CheckSize(0, where);
  WriteRun(k, image, where);
}

void RecordFile::WriteWithin(uint32_t k, size_t offset, std::span<const uint8_t> bytes,
                             std::source_location where) {
  // The bytes may end exactly at the record's end but not past it: in a 100-byte record, 4 bytes
  // at offset 96 fit and 5 would spill into the next record.
  if (bytes.empty() || offset + bytes.size() > recordSize_) CheckSize(0, where);
  file_->WriteAt(uint64_t(k) * recordSize_ + offset, bytes, where);
}

void RecordFile::WriteRun(uint32_t first, std::span<const uint8_t> images,
                          std::source_location where) {
  CheckSize(images.size(), where);
  file_->WriteAt(uint64_t(first) * recordSize_, images, where);
}

void RecordFile::Append(std::span<const uint8_t> image, std::source_location where) {
  const uint64_t before = file_->Size(where);
  try {
    // Rounding down puts the new record over a partial tail: with 1050 bytes and 100-byte records
    // it becomes record 10, at byte 1000, and the file ends at 1100.
    Write(uint32_t(before / recordSize_), image, where);
  } catch (const RunTimeError&) {
    // A full disk may have taken part of the record: cut it off again, so
    // that the BBS never finds half a record at the end of the file.
    if (file_->Size(where) > before) file_->Truncate(before, where);
    throw;
  }
}

void RecordFile::Truncate(uint32_t count, std::source_location where) {
  file_->Truncate(uint64_t(count) * recordSize_, where);
}

RecordLock RecordFile::LockRecord(uint32_t k, std::source_location where) {
  // The lock byte is chosen by record number, not by position, so each record has one byte of its
  // own whatever the record size.
  return RecordLock::Take(*file_, kPrivateLockBase + k, LockKind::Exclusive, where);
}

void RecordFile::Close(std::source_location where) {
  file_->Close(where);
}
