// DOS file services on a POSIX host. Paths are DOS paths as the BBS stores
// them ("C:\RG\MSGS\", "\MSGS\GENERAL.HDR", "TWITS.DAT"); each is turned into
// a host path here, matching names without regard to case. Failures carry
// the DOS numbers (DosError); an open returns its failure, every later
// operation throws RunTimeError.
#pragma once

#include <cstdint>
#include <optional>
#include <source_location>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console/platform/run_time_error.h"

class ChangedFile;  // what-if mode (what_if.h)

// The host path for a DOS path. An existing entry is found whatever its
// case (an exact-case entry wins). A missing last component keeps the case
// it was given, so the result can be created; nothing when a directory on
// the way does not exist.
std::optional<std::string> HostPath(std::string_view dosPath);
// For a message about a file that was not found, in one line: the host path
// tried for the DOS path (as far as its directories exist, then the rest as
// given), the first directory that is missing, and the drive mapping in force:
// "tried /srv/bbs/RG/DATA/MBASES.DAT; C: = /srv/bbs (TARNBEK_DRIVE_C)".
std::string DescribeHostPath(std::string_view dosPath);
// The host path of an existing file or directory, or nothing.
std::optional<std::string> ExistingHostPath(std::string_view dosPath);

enum class OpenMode {
  ReadWrite,  // existing file, read and write (record files)
  ReadOnly,   // existing file, read only (text files being read)
  Create,     // create or truncate, read and write
  CreateNew,  // create, read and write; fails when the name is taken (a link included)
  Append,     // existing file, writes go to the end
};

// A host file descriptor that closes itself, quietly, when dropped; a move
// hands it on. Shared by the open files and directories of this layer.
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

class DosFile {
 public:
  // Opens a file; on failure returns nothing and stores the DOS error
  // number in *error when given.
  static std::optional<DosFile> Open(std::string_view dosPath, OpenMode mode, int* error = nullptr);
  // The same for a host path taken exactly as given (no drive letters, no
  // case matching): a file the program brings with it, not one of the BBS's.
  static std::optional<DosFile> OpenHost(const std::string& hostPath, OpenMode mode,
                                         int* error = nullptr);
  // Closes quietly when still open.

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
  bool IsOpen() const { return fd_.Get() >= 0; }
  const std::string& Name() const { return name_; }  // the DOS path it was opened by

 private:
  friend class DosDirectory;  // opens files relative to a directory it holds
  friend class RecordLock;    // locks a byte of the file it holds
  static std::optional<DosFile> OpenHostFile(const std::string& hostPath, std::string name,
                                             OpenMode mode, int* error);
  DosFile(int fd, std::string name) : fd_(fd), name_(std::move(name)) {}
  // What-if mode: a file whose changes are kept in memory under changeKey.
  static DosFile Made(int fd, std::string name, std::string changeKey);
  ChangedFile* Changes(bool making);
  HostDescriptor fd_;
  std::string name_;
  std::string changeKey_;  // empty outside what-if mode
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
};

// FindFirst/FindNext: the entries of the pattern's directory whose names
// match its last component ("*" and "?" with DOS meaning, "*.*" every name,
// case ignored). Ordinary files are always found; hidden (a leading ".")
// and directory entries only when their bits are in the attributes asked
// for; "." and ".." never. The order is stable: names compared without
// case, runs of digits as numbers (2.MSG before 10.MSG).
std::vector<DirEntry> FindFiles(std::string_view dosPattern, uint8_t attributes);
// The names FindFiles gives for the pattern's ordinary files (read-only ones
// included; not hidden or directory entries), in the same order, without
// reading each entry's attributes: for a directory of thousands of *.MSG
// files that a job walks once.
std::vector<std::string> FindFileNames(std::string_view dosPattern);
// Whether a name matches a pattern as FindFiles matches it: a job that lists
// a directory once ("*.*") picks its kinds of file from that one listing.
bool MatchesDosPattern(std::string_view pattern, std::string_view name);

// Each returns 0 or the DOS error number.
int EraseFile(std::string_view dosPath);
int RenameFile(std::string_view fromDosPath, std::string_view toDosPath);
int MakeDirectory(std::string_view dosPath);
int RemoveDirectory(std::string_view dosPath);
bool IsDirectory(std::string_view dosPath);
// Whether the path names a symbolic link on the host. Everything else here
// follows links; this lets a job refuse to erase or rewrite through one.
bool IsSymbolicLink(std::string_view dosPath);
// The current directory as a host path (the BBS main directory).
std::string CurrentHostDirectory();
// The host path of a file of that name in the current directory, joined
// with the host's own separator.
std::string CurrentHostPathOf(std::string_view name);
// The canonical host path of an existing file or directory, with every
// symbolic link and ".." resolved as realpath does; nothing when it does
// not exist. Two DOS paths name the same place when these are equal.
std::optional<std::string> RealHostPath(std::string_view dosPath);

// Where a directory lies on the host, for the guards that must not be led
// astray by symbolic links anywhere on the way.
struct DirectoryPlace {
  std::string Real;          // canonical host path, every link and ".." resolved
  bool InsideDrive = false;  // Real lies inside the canonical root of the path's drive
  bool LinkFree = false;     // no component from the drive's root down is a link
};
// Nothing when the path names no existing directory.
std::optional<DirectoryPlace> PlaceOfDirectory(std::string_view dosPath);

// Which file a DOS path would reach: two paths reach the same file when
// their directories and names agree; case, "." and "..", and symbolic links
// (of the file or of a directory on the way) do not change it.
struct FilePlace {
  std::string Directory;     // canonical host path of the directory holding it
  std::string Name;          // its name there (CP437), as found or as given
  bool Exists = false;       // an entry of that name exists (a dangling link too)
  bool RegularFile = false;  // it exists and, through any link, is an ordinary file
};
// Nothing when the directory the file would be in does not exist.
std::optional<FilePlace> PlaceOfFile(std::string_view dosPath);
// Whether two DOS names name the same file: letters compared without case,
// as the file layer matches them.
bool SameDosName(std::string_view a, std::string_view b);

// Maps an errno value to the DOS error number.
int DosErrorFromErrno(int error);
