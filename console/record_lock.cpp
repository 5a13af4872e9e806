/*
 * Owns one locked byte of a file, with a handle_ of -1 meaning that nothing is held. Take and
 * TryTake differ in whether LockFileByte waits, and both wrap the handle it returns. Release gives
 * the byte back, from the destructor, from move assignment or when called directly.
 */
#include "console/record_lock.h"

#include <string>
#include <utility>

#include "console/platform/dos_files.h"
#include "console/platform/record_lock.h"
#include "console/platform/run_time_error.h"
#include "console/what_if_run.h"

RecordLock::RecordLock(RecordLock&& other) noexcept
    : handle_(std::exchange(other.handle_, -1)), offset_(other.offset_) {}

RecordLock& RecordLock::operator=(RecordLock&& other) noexcept {
  if (this != &other) {
    // The byte held so far is given back before the new handle overwrites the only record of it.
    Release();
    handle_ = std::exchange(other.handle_, -1);
    offset_ = other.offset_;
  }
  return *this;
}

RecordLock RecordLock::Take(DosFile& file, uint64_t offset, LockKind kind,
                            std::source_location where) {
  if (WhatIfRun()) return {};  // nothing is written, every handle is read-only
  bool busy = false;
  std::string why;
  int handle = -1;
  if (int error =
          LockFileByte(file, offset, kind == LockKind::Exclusive, true, &handle, &busy, &why);
      error != 0) {
    throw RunTimeError(error, file.Name() + ": cannot lock: " + why, where);
  }
  return RecordLock(handle, offset);
}

std::optional<RecordLock> RecordLock::TryTake(DosFile& file, uint64_t offset, LockKind kind,
                                              std::source_location where) {
  // An empty lock still counts as success; nullopt would tell the caller that another run holds
  // the byte.
  if (WhatIfRun()) return RecordLock();
  bool busy = false;
  std::string why;
  int handle = -1;
  if (int error =
          LockFileByte(file, offset, kind == LockKind::Exclusive, false, &handle, &busy, &why);
      error != 0) {
    if (busy) return std::nullopt;
    throw RunTimeError(error, file.Name() + ": cannot lock: " + why, where);
  }
  return RecordLock(handle, offset);
}

void RecordLock::Release() {
  if (handle_ == -1) return;
  // handle_ becomes -1 as it is handed over, so a second Release does nothing.
  UnlockFileByte(std::exchange(handle_, -1), offset_);
}
