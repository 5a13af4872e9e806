// Inside the file layer: what each host's backend gives the shared half of
// the file layer (dos_file.cpp, dos_directory.cpp with the listing's filter
// and order, dos_paths.cpp): its system calls on descriptors, and nothing
// that decides.
// A handle is a POSIX descriptor, or a Windows HANDLE kept as an int; -1 is
// none. Nothing outside console/platform/ includes this.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "console/platform/dos_files.h"

enum class HostKind : uint8_t { Missing, Regular, Directory, Link, Other };

// What the system says of a file or an entry, links not followed.
struct HostFacts {
  HostKind Kind = HostKind::Missing;
  FileIdentity Identity;
  uint64_t Size = 0;
  uint32_t Links = 1;
  bool Hidden = false;  // the system's own hidden bit (Windows)
  bool System = false;  // the system bit (Windows)
};

// One entry of a raw listing. Kind is Missing where the listing cannot tell
// (the caller then asks HostStatEntry).
struct HostListing {
  std::string Name;  // the host's name (UTF-8)
  HostKind Kind = HostKind::Missing;
  bool Hidden = false, System = false;
};

// The result of a call: 0 or a DOS error number, the fault for a message,
// and the system's own words for a run-time error's detail.
struct HostStatus {
  HostStatus() = default;
  HostStatus(int error, FileFault fault, std::string why = {})
      : Error(error), Fault(fault), Why(std::move(why)) {}
  int Error = 0;
  FileFault Fault = FileFault::None;
  std::string Why;
  uint64_t Done = 0;  // for a failed write: the bytes it wrote first
  bool Ok() const { return Error == 0; }
};

enum class HostAccess : uint8_t { Read, ReadWrite, ReadAppend };
enum class HostCreate : uint8_t { Existing, OpenOrCreate, New };

// A directory named by a host path, links followed: a drive's root as the
// sysop mapped it, the current directory.
HostStatus HostOpenDirectoryPath(const std::string& hostPath, int* handle);
// The subdirectory `name` of dir; a link there is refused (FileFault::Link).
HostStatus HostOpenSubdirectory(int dir, const std::string& name, int* handle);
// The entry `name` of dir: never through a link, never blocking on a FIFO
// or device, never truncated. *facts describes what was opened; the caller
// refuses what is not an ordinary file.
HostStatus HostOpenEntry(int dir, const std::string& name, HostAccess access, HostCreate create,
                         int* handle, HostFacts* facts);
// A host path as given, read-only, links followed, never blocking.
HostStatus HostOpenPath(const std::string& hostPath, int* handle, HostFacts* facts);
HostStatus HostStat(int handle, HostFacts* facts);
HostStatus HostStatEntry(int dir, const std::string& name, HostFacts* facts);
// The entry's name as the directory spells it, when an entry answers to
// `name` as given (exactly on POSIX; on Windows, whose names ignore case,
// in any case); nothing when none does.
std::optional<std::string> HostEntryName(int dir, const std::string& name);
// Whether the user may write the entry: DOS's read-only attribute.
bool HostMayWrite(int dir, const std::string& name);
HostStatus HostList(int dir, std::vector<HostListing>* entries);
HostStatus HostErase(int dir, const std::string& name);
// Never over an existing name.
HostStatus HostRename(int fromDir, const std::string& from, int toDir, const std::string& to);
HostStatus HostMakeDirectory(int dir, const std::string& name);
HostStatus HostRemoveDirectory(int dir, const std::string& name);
void HostClose(int handle);

// Reads and writes on an open file. Read fills the buffer or stops at the
// end of the file (*done says how far); Write writes all or fails; Append
// writes at the end whatever another node appended meanwhile.
HostStatus HostRead(int handle, uint64_t offset, std::span<uint8_t> buffer, size_t* done);
HostStatus HostWrite(int handle, uint64_t offset, std::span<const uint8_t> bytes);
HostStatus HostAppend(int handle, std::span<const uint8_t> bytes);
HostStatus HostSize(int handle, uint64_t* size);
HostStatus HostTruncate(int handle, uint64_t size);
HostStatus HostCloseChecked(int handle);

// A record lock's byte (record_lock.h): 0 when locked, otherwise the DOS
// error with the system's words in *why, or *busy when another holder kept
// it and `wait` was false.
int HostLockByte(int handle, uint64_t offset, bool exclusive, bool wait, bool* busy,
                 std::string* why);
void HostUnlockByte(int handle, uint64_t offset);

// Host path text: the separator joins, and the current directory.
std::string HostJoin(const std::string& dir, const std::string& name);
char HostSeparator();
