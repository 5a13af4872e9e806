// Files of fixed-size records, read and written by record number, whole
// records only. The record count is the number of whole records: a partial
// tail is never read. A failure after the open is a fatal run-time error.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <source_location>
#include <span>
#include <string>
#include <string_view>

#include "console/model/opened.h"
#include "console/record_lock.h"

class DosFile;  // the file layer's open file (console/platform/dos_files.h)

class RecordFile {
 public:
  // Opens an existing file for reading and writing. The file layer's opens
  // always share like DOS "deny none", which is what the BBS's other nodes
  // expect.
  static Opened<RecordFile> Open(std::string_view dosPath, size_t recordSize);
  // Creates the file, or truncates it, for reading and writing; a failure is
  // a run-time error.
  static RecordFile Create(std::string_view dosPath, size_t recordSize,
                           std::source_location where = std::source_location::current());

  const std::string& Name() const;
  uint32_t Count(std::source_location where = std::source_location::current());

  // Reads record k into image (exactly one record); a short read is error 100.
  void Read(uint32_t k, std::span<uint8_t> image,
            std::source_location where = std::source_location::current());
  // Reads records first .. first + n - 1 in one call into images (n records).
  void ReadRun(uint32_t first, std::span<uint8_t> images,
               std::source_location where = std::source_location::current());
  void Write(uint32_t k, std::span<const uint8_t> image,
             std::source_location where = std::source_location::current());
  // Writes bytes inside record k, from `offset` within it, with one call: a
  // change to one field that leaves the rest of the record as it is on disk.
  void WriteWithin(uint32_t k, size_t offset, std::span<const uint8_t> bytes,
                   std::source_location where = std::source_location::current());
  // Writes adjacent records from first on with one call.
  void WriteRun(uint32_t first, std::span<const uint8_t> images,
                std::source_location where = std::source_location::current());
  // Writes the image as a new record after the last whole record.
  void Append(std::span<const uint8_t> image,
              std::source_location where = std::source_location::current());
  // Cuts the file after its first `count` records (a partial tail goes too).
  void Truncate(uint32_t count, std::source_location where = std::source_location::current());
  // Waits for this program's own lock on record k: a byte far beyond the
  // end of the file, one per record, that the BBS never meets. Runs of this
  // program that change the same record take it around their read-check-write.
  RecordLock LockRecord(uint32_t k, std::source_location where = std::source_location::current());
  void Close(std::source_location where = std::source_location::current());
  bool IsOpen() const;

  RecordFile(RecordFile&&) noexcept;
  RecordFile& operator=(RecordFile&&) noexcept;
  ~RecordFile();

 private:
  RecordFile(DosFile file, size_t recordSize);
  void CheckSize(size_t bytes, std::source_location where) const;
  std::unique_ptr<DosFile> file_;
  size_t recordSize_;
};
