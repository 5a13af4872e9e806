// One directory held open, reached from its drive's root one component at a
// time and never through a link: everything done inside it (open, list,
// erase, rename, make and remove a subdirectory) is done relative to the
// descriptor, so a name swapped for a link between two steps, or a directory
// on the way swapped for one, cannot lead anywhere else. This is the one
// way the file layer reaches a directory: DosFile::Open, FindFiles and the
// erase and rename by path all walk through it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console/platform/dos_files.h"

// How a name given to a held directory is matched: without regard to case
// (a name from the BBS's files or typed), or exactly as a listing of the
// directory gave it (a job that walks the listing of thousands of *.MSG
// files: a name gone since is simply not there, without another search).
enum class NameMatch : uint8_t { AnyCase, AsListed };

enum class Placing : uint8_t;  // replace_file.h

class DosDirectory {
 public:
  // The directory the DOS path names ("C:\RG\MSGS\", "MSGS", "\", ""); a
  // missing directory, a file on the way, a link anywhere on the way, a
  // device name or a drive that is not mapped fails it (Opened::Fault).
  static Opened<DosDirectory> Open(std::string_view dosPath);
  // The directory that holds the file a DOS path names, and the file's name
  // as given (CP437): the start of every open, erase and rename by path.
  static Opened<DosDirectory> OpenParent(std::string_view dosPath, std::string* name);

  // Opens the entry of that name (matched without case, an exact-case entry
  // first), never through a link and never blocking: only an ordinary file
  // opens. `check` runs on the open descriptor before the file is used; a
  // Create open is emptied only after it passed. The file carries the
  // directory's DOS path plus the name as its name.
  Opened<DosFile> OpenFile(std::string_view name, OpenMode mode, const FileCheck& check = {},
                           NameMatch match = NameMatch::AnyCase);
  // The subdirectory of that name, never a link.
  Opened<DosDirectory> Enter(std::string_view name) const;
  // Erases an ordinary file (a link, a directory or a read-only file is
  // refused with 5); with `expected`, only while the name still holds that
  // file. 0 or the DOS error.
  // *fault, when given, says why it was refused (Held: another program has
  // it open without sharing it for deletion).
  int Erase(std::string_view name, const FileIdentity* expected = nullptr,
            FileFault* fault = nullptr, NameMatch match = NameMatch::AnyCase);
  // Renames an entry to a name in `to` (this directory or another on the
  // same drive), never over an existing name but the entry's own under
  // another case.
  int Rename(std::string_view from, DosDirectory& to, std::string_view toName);
  int MakeSubdirectory(std::string_view name);
  // Writes a file whole beside `name` and gives it that name
  // (replace_file.h): 0 or the DOS error.
  int PlaceWhole(std::string_view name, std::span<const uint8_t> bytes, Placing how);
  // Removes the subdirectory of that name while it is still `expected`.
  int RemoveSubdirectory(std::string_view name, const FileIdentity& expected);

  // The entries as FindFiles lists them, for a pattern of this directory.
  std::vector<DirEntry> List(std::string_view pattern, uint8_t attributes) const;
  std::vector<std::string> ListNames(std::string_view pattern) const;
  // The entry's name as it is on disk (CP437), matched without case; nothing
  // when there is none (or only a name CP437 cannot spell).
  std::optional<std::string> Find(std::string_view name) const;
  // Which file the entry is, without opening it (links not followed);
  // nothing when there is no ordinary file of that name.
  std::optional<FileIdentity> EntryIdentity(std::string_view name) const;

  const std::string& Name() const { return name_; }  // DOS path, with its backslash
  FileIdentity Identity() const { return identity_; }
  char Drive() const { return drive_; }  // the drive letter, 0 when not known
  // The host descriptor, for a test that asks the host where it is.
  friend int DirectoryDescriptorForTests(const DosDirectory& dir) { return dir.fd_.Get(); }

 private:
  friend struct DirectoryWalk;
  DosDirectory(int fd, std::string name, FileIdentity identity, char drive)
      : fd_(fd), name_(std::move(name)), identity_(identity), drive_(drive) {}
  std::optional<std::string> HostName(std::string_view name,
                                      NameMatch match = NameMatch::AnyCase) const;
  Opened<DosFile> OpenWithoutChanges(std::string_view name, const std::string& hostName,
                                     OpenMode mode, const FileCheck& check);
  HostDescriptor fd_;
  std::string name_;
  FileIdentity identity_;
  char drive_ = 0;
};
