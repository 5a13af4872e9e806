// A lock that only the runs of this program take, never the BBS: one byte of
// a file far beyond its end, where no node of the BBS ever reads or writes,
// so a lock there cannot make the BBS's own reads or writes of the file fail
// (on Windows a locked byte cannot be read through another handle). Two
// runs that mark the same header, or write the undo journal, wait for each
// other here and nowhere else.
//
// POSIX: an fcntl record lock (an open-file-description lock where the host
// has one, so that no other descriptor of the same file drops it); Windows:
// LockFileEx. In a what-if run nothing is written, so nothing is locked.
#pragma once

#include <cstdint>
#include <optional>
#include <source_location>

class DosFile;  // the file layer's open file (console/platform/dos_files.h)

// Offsets far beyond the end of any file the BBS keeps: a .HDR of 2^62
// bytes would hold 14 thousand million million headers.
inline constexpr uint64_t kPrivateLockBase = uint64_t{1} << 62;

enum class LockKind { Shared, Exclusive };

class RecordLock {
 public:
  RecordLock() = default;
  RecordLock(RecordLock&& other) noexcept;
  RecordLock& operator=(RecordLock&& other) noexcept;
  RecordLock(const RecordLock&) = delete;
  RecordLock& operator=(const RecordLock&) = delete;
  // Releases the lock; release it before the file is closed.
  ~RecordLock() { Release(); }

  // Waits until the byte at `offset` of the open file is locked for this
  // run. A failure (a file system without locks) is a run-time error.
  static RecordLock Take(DosFile& file, uint64_t offset, LockKind kind,
                         std::source_location where = std::source_location::current());
  // The same without waiting: nothing when another run holds the byte.
  static std::optional<RecordLock> TryTake(
      DosFile& file, uint64_t offset, LockKind kind,
      std::source_location where = std::source_location::current());

  void Release();
  bool Held() const { return handle_ != -1; }

 private:
  RecordLock(int handle, uint64_t offset) : handle_(handle), offset_(offset) {}
  int handle_ = -1;  // the file layer's, to unlock the byte by (console/platform/record_lock.h)
  uint64_t offset_ = 0;
};
