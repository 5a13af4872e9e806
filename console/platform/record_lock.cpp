#include "console/platform/record_lock.h"

#include <utility>

#include "console/platform/run_time_error.h"
#include "console/platform/what_if.h"

RecordLock::RecordLock(RecordLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), offset_(other.offset_) {}

RecordLock& RecordLock::operator=(RecordLock&& other) noexcept {
  if (this != &other) {
    Release();
    fd_ = std::exchange(other.fd_, -1);
    offset_ = other.offset_;
  }
  return *this;
}

int RecordLock::Descriptor(const DosFile& file) {
  return file.fd_.Get();
}

RecordLock RecordLock::Take(DosFile& file, uint64_t offset, LockKind kind,
                            std::source_location where) {
  if (WhatIfRun()) return {};  // nothing is written, every handle is read-only
  bool busy = false;
  std::string why;
  const int fd = Descriptor(file);
  if (int error = Lock(fd, offset, kind, true, &busy, &why); error != 0) {
    throw RunTimeError(error, file.Name() + ": cannot lock: " + why, where);
  }
  return RecordLock(fd, offset);
}

std::optional<RecordLock> RecordLock::TryTake(DosFile& file, uint64_t offset, LockKind kind,
                                              std::source_location where) {
  if (WhatIfRun()) return RecordLock();
  bool busy = false;
  std::string why;
  const int fd = Descriptor(file);
  if (int error = Lock(fd, offset, kind, false, &busy, &why); error != 0) {
    if (busy) return std::nullopt;
    throw RunTimeError(error, file.Name() + ": cannot lock: " + why, where);
  }
  return RecordLock(fd, offset);
}

void RecordLock::Release() {
  if (fd_ == -1) return;
  Unlock(std::exchange(fd_, -1), offset_);
}
