// DOS file services, the same on every host. Paths are DOS paths as the BBS
// stores them ("C:\RG\MSGS\", "\MSGS\GENERAL.HDR", "TWITS.DAT"). A path is
// never resolved into a host path and used later by name: its directory is
// reached one component at a time from the drive's root (DosDirectory), no
// link followed, and the file is opened relative to that directory, then
// checked (an ordinary file, never a link, never a FIFO or device), and only
// then used. Failures carry the DOS numbers (DosError) and, for a message to
// the sysop, why (FileFault); an open returns its failure, every later
// operation throws RunTimeError.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <source_location>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console/model/opened.h"
#include "console/platform/run_time_error.h"

enum class OpenMode {
  ReadWrite,  // existing file, read and write (record files)
  ReadOnly,   // existing file, read only (text files being read)
  Create,     // create, or empty an existing file once it passed its checks; read and write
  CreateNew,  // create, read and write; fails when the name is taken (a link included)
  Append,     // existing file, read, and writes go to the end
};

// A host file descriptor (a HANDLE on Windows) that closes itself, quietly,
// when dropped; a move hands it on. Shared by the open files and directories
// of this layer.
class HostDescriptor {
 public:
  HostDescriptor() = default;
  explicit HostDescriptor(int fd) : fd_(fd) {}
  HostDescriptor(HostDescriptor&& other) noexcept : fd_(other.Release()) {}
  HostDescriptor& operator=(HostDescriptor&& other) noexcept {
    if (this != &other) {
      Reset();
      fd_ = other.Release();
    }
    return *this;
  }
  ~HostDescriptor() { Reset(); }

  int Get() const { return fd_; }
  int Release() {
    int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  void Reset();
  int fd_ = -1;
};

class DosDirectory;

class DosFile {
 public:
  // Opens a file (see the top of this header); on failure returns nothing
  // and the DOS error and its fault (Opened::Error, Opened::Fault).
  static Opened<DosFile> Open(std::string_view dosPath, OpenMode mode, const FileCheck& check = {});
  // The same for a host path taken exactly as given (no drive letters, no
  // case matching, links followed): a file the program brings with it, not
  // one of the BBS's. Read-only, and only an ordinary file.
  static Opened<DosFile> OpenHost(const std::string& hostPath);

  // Reads up to buffer.size() bytes at offset; returns how many were read
  // (fewer only at the end of the file). A failing read throws 100.
  size_t ReadAt(uint64_t offset, std::span<uint8_t> buffer,
                std::source_location where = std::source_location::current());
  // Writes all the bytes at offset in one call; a failing or short write
  // throws 101 (disk full, file too large) or the mapped DOS number.
  void WriteAt(uint64_t offset, std::span<const uint8_t> bytes,
               std::source_location where = std::source_location::current());
  // Appends at the end of the file.
  void Append(std::span<const uint8_t> bytes,
              std::source_location where = std::source_location::current());
  uint64_t Size(std::source_location where = std::source_location::current());
  void Truncate(uint64_t size, std::source_location where = std::source_location::current());
  // Closes the file; a failing close throws.
  void Close(std::source_location where = std::source_location::current());
  bool IsOpen() const { return fd_.Get() != -1 || !changeKey_.empty(); }
  const std::string& Name() const { return name_; }  // the DOS path it was opened by
  // Which file this is (see FileIdentity); unknown when the host cannot tell.
  FileIdentity Identity() const;

 private:
  friend class DosDirectory;  // opens files relative to a directory it holds
  // Locks a byte of the file it holds (record_lock.h).
  friend int LockFileByte(const DosFile& file, uint64_t offset, bool exclusive, bool wait,
                          int* handle, bool* busy, std::string* why);
  DosFile(int fd, std::string name, bool appends)
      : fd_(fd), name_(std::move(name)), appends_(appends) {}
  // What-if mode: a file whose changes are kept in memory under changeKey.
  static DosFile Made(int fd, std::string name, std::string changeKey);
  class ChangedFile* Changes(bool making);
  HostDescriptor fd_;
  std::string name_;
  std::string changeKey_;  // empty outside what-if mode
  bool appends_ = false;   // writes go to the end, even after another node's append
};

// DOS attribute bits.
namespace FileAttr {
constexpr uint8_t kReadOnly = 0x01, kHidden = 0x02, kSystem = 0x04, kVolumeId = 0x08,
                  kDirectory = 0x10, kArchive = 0x20, kAnyFile = 0x3F;
}

struct DirEntry {
  std::string Name;  // CP437 bytes, as the host name is shown in DOS
  uint8_t Attr = 0;
  uint64_t Size = 0;
  FileIdentity Identity;  // the file it named when listed, when the host told it
};

// FindFirst/FindNext: the entries of the pattern's directory whose names
// match its last component ("*" and "?" with DOS meaning, "*.*" every name,
// case ignored). Ordinary files are always found; hidden (a leading ".", or
// the system's own hidden bit), system and directory entries only when
// their bits are in the attributes asked for; "." and "..", links, FIFOs,
// sockets and devices never. The order is stable: names compared without
// case, runs of digits as numbers (2.MSG before 10.MSG).
std::vector<DirEntry> FindFiles(std::string_view dosPattern, uint8_t attributes);
// Whether a name matches a pattern as FindFiles matches it.
bool MatchesDosPattern(std::string_view pattern, std::string_view name);

// Each returns 0 or the DOS error number; the last two walk the path as an
// open does and act relative to the directory they reached.
int EraseFile(std::string_view dosPath);
int RenameFile(std::string_view fromDosPath, std::string_view toDosPath);
int MakeDirectory(std::string_view dosPath);
int RemoveDirectory(std::string_view dosPath);
// The current directory as a host path (the BBS main directory).
std::string CurrentHostDirectory();
// The host path of a file of that name in the current directory, joined
// with the host's own separator.
std::string CurrentHostPathOf(std::string_view name);
// For a message about a file that could not be opened, in one line: the
// host path tried for the DOS path (as far as its directories exist, then
// the rest as given), the first directory that is missing or a link, and
// the drive mapping in force:
// "tried /srv/bbs/RG/DATA/MBASES.DAT; C: = /srv/bbs (TARNBEK_DRIVE_C)".
std::string DescribeHostPath(std::string_view dosPath);
// Where a DOS path leads on the host, as far as its directories exist, for
// explaining why a file could not be used (what DescribeHostPath tells).
// Never for opening it: only the walk of DosDirectory opens files.
struct TriedHostPath {
  std::string Host;     // as far as the directories exist, then the rest as given
  std::string Missing;  // the first directory on the way that is missing or a link
  bool MissingIsLink = false;
  bool Exists = false;  // every directory is there and so is the last component
  char Drive = 0;       // the drive letter, 0 when not known
};
// Nothing when the path's drive is not mapped.
std::optional<TriedHostPath> TryHostPath(std::string_view dosPath);

// Whether a name typed for a DOS name is a host path instead: on POSIX one
// that starts with "/" ("/srv/reports/out.txt"), which DOS would read as a
// rooted path on the current drive. On Windows DOS paths are the host's.
bool LooksLikeHostPath(std::string_view typed);

// Maps an errno value to the DOS error number.
int DosErrorFromErrno(int error);
