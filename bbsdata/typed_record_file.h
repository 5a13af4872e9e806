// A record file that hands out records of one layout (AreaRecord,
// CompanionRecord, UserRecord, MessageHeader) instead of byte images. Every
// record travels whole: read 272 bytes, change a field, write 272 bytes, so
// the bytes this program does not understand go back as they came.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <source_location>
#include <string_view>
#include <utility>
#include <vector>

#include "console/record_file.h"

// Record must have `static constexpr size_t Size` and a `Raw` byte array.
template <class Record>
class TypedRecordFile {
 public:
  // An existing file, for reading and writing; nothing when it cannot be
  // opened, so the job can report it in its own words.
  static Opened<TypedRecordFile> Open(std::string_view dosPath) {
    auto file = RecordFile::Open(dosPath, Record::Size);
    if (!file) return Opened<TypedRecordFile>::FailedAs(file);
    return TypedRecordFile(std::move(*file));
  }
  // Creates the file, or empties it; a failure is a run-time error.
  static TypedRecordFile Create(std::string_view dosPath,
                                std::source_location where = std::source_location::current()) {
    return TypedRecordFile(RecordFile::Create(dosPath, Record::Size, where));
  }

  // Whole records only: a partial tail is never counted or read.
  uint32_t Count(std::source_location where = std::source_location::current()) {
    return file_.Count(where);
  }
  Record Read(uint32_t k, std::source_location where = std::source_location::current()) {
    Record record;
    file_.Read(k, record.Raw, where);
    return record;
  }
  void Write(uint32_t k, const Record& record,
             std::source_location where = std::source_location::current()) {
    file_.Write(k, record.Raw, where);
  }
  void Append(const Record& record, std::source_location where = std::source_location::current()) {
    file_.Append(record.Raw, where);
  }
  // Every whole record, read with a few large reads.
  std::vector<Record> ReadAll(std::source_location where = std::source_location::current());
  // The file rewritten in place to hold these records: one write over the
  // old ones, then the rest cut off. Records past `seen` (the count when
  // the caller read the file), which another node appended since, move down
  // behind the new ones instead of being cut off. A reader meanwhile finds
  // a file of whole records, never an empty one.
  void Rewrite(const std::vector<Record>& records, uint32_t seen,
               std::source_location where = std::source_location::current());

  void Close(std::source_location where = std::source_location::current()) {
    if (file_.IsOpen()) file_.Close(where);
  }
  bool IsOpen() const { return file_.IsOpen(); }
  const std::string& Name() const { return file_.Name(); }
  RecordFile& File() { return file_; }

 private:
  explicit TypedRecordFile(RecordFile file) : file_(std::move(file)) {}
  RecordFile file_;
};

template <class Record>
std::vector<Record> TypedRecordFile<Record>::ReadAll(std::source_location where) {
  constexpr uint32_t kPerRead = uint32_t(128 * 1024 / Record::Size) + 1;
  uint32_t count = Count(where);
  std::vector<Record> records(count);
  std::vector<uint8_t> images;
  for (uint32_t first = 0; first < count; first += kPerRead) {
    uint32_t n = count - first < kPerRead ? count - first : kPerRead;
    images.resize(size_t(n) * Record::Size);
    file_.ReadRun(first, images, where);
    for (uint32_t i = 0; i < n; ++i) {
      const uint8_t* image = images.data() + size_t(i) * Record::Size;
      std::copy(image, image + Record::Size, records[first + i].Raw.begin());
    }
  }
  return records;
}

template <class Record>
void TypedRecordFile<Record>::Rewrite(const std::vector<Record>& records, uint32_t seen,
                                      std::source_location where) {
  std::vector<uint8_t> images;
  images.reserve(records.size() * Record::Size);
  for (const Record& record : records) {
    images.insert(images.end(), record.Raw.begin(), record.Raw.end());
  }
  if (!images.empty()) file_.WriteRun(0, images, where);
  const uint32_t now = Count(where);
  const uint32_t appended = now > seen ? now - seen : 0;
  if (appended > 0 && seen != uint32_t(records.size())) {
    std::vector<uint8_t> tail(size_t(appended) * Record::Size);
    file_.ReadRun(seen, tail, where);
    file_.WriteRun(uint32_t(records.size()), tail, where);
  }
  file_.Truncate(uint32_t(records.size()) + appended, where);
}
