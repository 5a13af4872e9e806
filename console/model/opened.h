// What an open gives: the opened file, or the DOS error number (DosError)
// that kept it closed and, for a message to the sysop, why (FileFault). It
// reads like std::optional, so a caller that only asks whether the file
// opened tests it and uses it; a caller that reports why asks Error() and
// Fault(). Beside it, what an open found (FileFacts) for a caller's check
// that runs on the open file. The file layer makes them; every layer above
// reads them.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>

// Why a file was not opened, erased or renamed, beyond what the DOS number
// says: the refusals of this layer have no DOS number of their own.
enum class FileFault : uint8_t {
  None,
  NotFound,         // no such file, or no such directory on the way
  Denied,           // the system refused (permissions, a read-only file)
  Held,             // another program holds it without sharing (Windows)
  Link,             // a symbolic link (a reparse point on Windows), never followed
  NotOrdinaryFile,  // a directory, FIFO, socket or device
  DeviceName,       // CON, PRN, AUX, NUL, COM1-COM9, LPT1-LPT9, with any extension
  BadName,          // a name that ends in a dot or a blank, or no name at all
  NotMapped,        // a drive letter that no TARNBEK_DRIVE_x maps
  BbsFile,          // a file of the BBS or of this program (a caller's check)
  BbsDirectory,     // inside a directory of the BBS's data (a caller's check)
  TooLarge,         // more than the reader takes
  HostPath,         // a host path ("/srv/x") typed where a DOS name belongs
  Other,
};

// The fault in a few words, for the end of a sentence: "a symbolic link".
std::string_view FaultText(FileFault fault);

// Which file a descriptor holds, whatever it is called: device and inode on
// POSIX, volume serial and file index on Windows. Two names, two drive
// mappings or a bind mount that lead to one file give one identity.
struct FileIdentity {
  uint64_t Device = 0;
  uint64_t Index = 0;
  bool operator==(const FileIdentity&) const = default;
  bool Known() const { return Device != 0 || Index != 0; }
};

// What an open found, for a check of the caller's that runs on the open
// descriptor before the file is used (and, for Create, before it is emptied).
struct FileFacts {
  FileIdentity Identity;
  FileIdentity Directory;  // the directory it was opened in
  uint32_t Links = 1;      // the names it has (hard links)
};
// A caller's check: FileFault::None to go on, else the reason to refuse.
using FileCheck = std::function<FileFault(const FileFacts&)>;

template <class T>
class Opened {
 public:
  Opened(T value) : value_(std::move(value)) {}  // NOLINT(google-explicit-constructor)
  static Opened Failed(int error, FileFault fault = FileFault::Other) {
    return Opened(error, fault);
  }
  // The failure of another kind of open, handed on.
  template <class U>
  static Opened FailedAs(const Opened<U>& other) {
    return Opened(other.Error(), other.Fault());
  }

  bool has_value() const { return value_.has_value(); }
  explicit operator bool() const { return value_.has_value(); }
  // The DOS error of a failed open; 0 when the file is open.
  int Error() const { return error_; }
  FileFault Fault() const { return fault_; }

  // Only after the test, as with std::optional.
  T& operator*() & { return *value_; }              // NOLINT(bugprone-unchecked-optional-access)
  const T& operator*() const& { return *value_; }   // NOLINT(bugprone-unchecked-optional-access)
  T* operator->() { return &*value_; }              // NOLINT(bugprone-unchecked-optional-access)
  const T* operator->() const { return &*value_; }  // NOLINT(bugprone-unchecked-optional-access)

  // The file alone, for a member or variable that may hold none.
  operator std::optional<T>() && {  // NOLINT(google-explicit-constructor)
    return std::move(value_);
  }

 private:
  Opened(int error, FileFault fault) : error_(error), fault_(fault) {}
  std::optional<T> value_;
  int error_ = 0;
  FileFault fault_ = FileFault::None;
};
