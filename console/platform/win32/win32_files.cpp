// DOS file services on Windows: handles from CreateFileW shared for reading
// and writing (DOS deny-none), record reads and writes at an offset, and the
// Win32 error codes as the DOS numbers the programs were written against.
// An open may fail and says why; after it, every failure is a run-time error
// that names the file, the offset and the caller.
#include <cerrno>

#include "console/platform/cp437.h"
#include "console/platform/dos_directory.h"
#include "console/platform/dos_files.h"
#include "console/platform/dos_names.h"
#include "console/platform/stop_request.h"
#include "console/platform/win32/win32_paths.h"

namespace {

// Carries out DOS-style file and directory operations through Win32 calls. Functions that take a
// DOS path resolve it with ResolveWinPath and then work on the host path, existence flag and
// attributes it yields. Opening, erasing, renaming and making directories report a DOS number,
// whereas the methods of an open DosFile throw RunTimeError. Handles are kept as descriptors, with
// -1 for a closed one, and converted by HandleOf and DescriptorOf at each system call.
constexpr DWORD kShareDenyNone = FILE_SHARE_READ | FILE_SHARE_WRITE;

struct OpenFlags {
  DWORD Access;
  DWORD Disposition;
};

// Only Create makes a missing file, and it empties an existing one; the other modes need the file
// to be there. The return after the switch serves a value outside the enumeration.
OpenFlags FlagsOf(OpenMode mode) {
  switch (mode) {
    case OpenMode::ReadWrite:
      return {GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING};
    case OpenMode::ReadOnly:
      return {GENERIC_READ, OPEN_EXISTING};
    case OpenMode::Create:
      return {GENERIC_READ | GENERIC_WRITE, CREATE_ALWAYS};
    case OpenMode::Append:
      // Appending only: every write lands at the end, even when another node
      // appends to the same log between our writes.
      return {FILE_APPEND_DATA | FILE_READ_ATTRIBUTES | SYNCHRONIZE, OPEN_EXISTING};
  }
  return {GENERIC_READ, OPEN_EXISTING};
}

// The sharing flags leave out FILE_SHARE_DELETE, so while this handle is open another attempt to
// delete or rename the file is refused. On failure the caller must read GetLastError before making
// another system call.
HANDLE OpenHandle(const std::wstring& path, OpenMode mode) {
  OpenFlags flags = FlagsOf(mode);
  return CreateFileW(path.c_str(), flags.Access, kShareDenyNone, nullptr, flags.Disposition,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

// A missing entry is "file not found" when its directory exists and "path
// not found" when it does not, whatever the system said.
int PathError(DWORD error, const std::wstring& path) {
  if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
    // This query can overwrite the thread's last error, which is why the original code comes in as
    // a parameter.
    DWORD parent = GetFileAttributesW(WinParent(path).c_str());
    if (parent == INVALID_FILE_ATTRIBUTES || !(parent & FILE_ATTRIBUTE_DIRECTORY)) {
      return DosError::kPathNotFound;
    }
    return DosError::kFileNotFound;
  }
  return DosErrorFromWin32(error);
}

// Narrower than DosErrorFromWin32: an invalid handle counts as access denied here, and whatever is
// not listed, a lock violation included, is a disk read error.
int ReadError(DWORD error) {
  return error == ERROR_ACCESS_DENIED || error == ERROR_INVALID_HANDLE ? DosError::kAccessDenied
                                                                       : DosError::kDiskReadError;
}

// Refusals by permission, sharing or locking are access denied; the rest count as the disk failing
// to take the data.
int WriteError(DWORD error) {
  switch (error) {
    case ERROR_ACCESS_DENIED:
    case ERROR_INVALID_HANDLE:
    case ERROR_WRITE_PROTECT:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return DosError::kAccessDenied;
    default:
      return DosError::kDiskWriteError;
  }
}

// Takes the error code as an argument because building the message may disturb GetLastError. The
// location is the one handed down from the public method's caller, so the report points at the
// program's own call.
[[noreturn]] void Fail(int number, const std::string& name, const char* what, uint64_t offset,
                       DWORD error, std::source_location where) {
  throw RunTimeError(
      number,
      name + ": " + what + " at offset " + std::to_string(offset) + ": " + Win32ErrorText(error),
      where);
}

void RequireOpen(int fd, const std::string& name, std::source_location where) {
  if (fd == -1) throw RunTimeError(DosError::kFileNotOpen, name + ": file not open", where);
}

// Splits a 64-bit offset into the two halves Win32 wants: 0x100000010 gives Offset 0x10 and
// OffsetHigh 1. Passing it with each read or write sets the position for that call, so no separate
// seek is needed.
OVERLAPPED At(uint64_t offset) {
  OVERLAPPED at{};
  at.Offset = DWORD(offset & 0xFFFFFFFFu);
  at.OffsetHigh = DWORD(offset >> 32);
  return at;
}

// Writes all of bytes at `at` (or at the end of the file when `atEnd`).
void WriteAll(HANDLE handle, uint64_t offset, bool atEnd, std::span<const uint8_t> bytes,
              const std::string& name, const char* what, std::source_location where) {
  size_t done = 0;
  while (done < bytes.size()) {
    OVERLAPPED at = At(offset + done);
    // All ones in both halves tells WriteFile to write at the end of the file as it is at that
    // moment. The offset parameter then serves only the error message.
    if (atEnd) at.Offset = at.OffsetHigh = 0xFFFFFFFFu;
    // WriteFile counts in 32 bits, so one call carries at most 1 GiB; a 3 GiB span takes at least
    // three rounds.
    const DWORD chunk = DWORD(std::min<size_t>(bytes.size() - done, 1u << 30));
    DWORD put = 0;
    if (!WriteFile(handle, bytes.data() + done, chunk, &put, &at)) {
      DWORD error = GetLastError();
      Fail(WriteError(error), name, what, offset + done, error, where);
    }
    // Success with nothing written would repeat this loop forever, so it is reported as a full
    // disk.
    if (put == 0)
      Fail(DosError::kDiskWriteError, name, what, offset + done, ERROR_DISK_FULL, where);
    done += put;
  }
}

bool WritesTo(OpenMode mode) {
  return mode != OpenMode::ReadOnly;
}

// INVALID_FILE_ATTRIBUTES has all its bits set and would pass the directory test, so it is ruled
// out first.
bool IsDirectoryAttr(DWORD attributes) {
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

// The counterpart of DosErrorFromWin32 for C library errors. Codes not listed, such as EACCES and
// EEXIST, become access denied.
int DosErrorFromErrno(int error) {
  switch (error) {
    case ENOENT:
      return DosError::kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
      return DosError::kPathNotFound;
    case EMFILE:
    case ENFILE:
      return DosError::kTooManyOpenFiles;
    case EBADF:
      return DosError::kInvalidHandle;
    case EXDEV:
      return DosError::kNotSameDevice;
    case EIO:
      return DosError::kDiskReadError;
    case ENOSPC:
    case EFBIG:
      return DosError::kDiskWriteError;
    default:
      return DosError::kAccessDenied;
  }
}

// The safe points where a requested stop ends the run: before a file is
// opened or read, and after a write has completed, never inside one.
std::optional<DosFile> DosFile::Open(std::string_view dosPath, OpenMode mode, int* error) {
  StopIfRequested();
  int failure = 0;
  auto path = ResolveWinPath(dosPath);
  if (!path) {
    failure = DosError::kPathNotFound;
  } else if (!path->Exists && mode != OpenMode::Create) {
    // No system call has failed yet, so a "not found" code is supplied and PathError decides from
    // the parent directory whether the file or the path is missing.
    failure = PathError(ERROR_FILE_NOT_FOUND, path->Host);
  } else if (IsDirectoryAttr(path->Attributes)) {
    failure = DosError::kAccessDenied;
  } else if (WritesTo(mode) && path->Exists && (path->Attributes & FILE_ATTRIBUTE_READONLY)) {
    // As Windows itself answers; said here too, because wine run by root
    // would open it all the same.
    failure = DosError::kAccessDenied;
  } else if (HANDLE handle = OpenHandle(path->Host, mode); handle == INVALID_HANDLE_VALUE) {
    // Create in a missing directory gets past the checks above and ends here, where PathError
    // reports path not found.
    failure = PathError(GetLastError(), path->Host);
  } else {
    if (error) *error = 0;
    return DosFile(DescriptorOf(handle), std::string(dosPath));
  }
  if (error) *error = failure;
  return std::nullopt;
}

// Does nothing for -1 and ignores a failing CloseHandle; DosFile::Close is the way to learn of
// one.
void HostDescriptor::Reset() {
  if (fd_ != -1) CloseHandle(HandleOf(Release()));
}

// Returns fewer bytes than asked when the file ends first, so callers must check the count. With a
// 100-byte file, offset 90 and a 20-byte buffer, the first round gets 10 bytes, the second meets
// the end at offset 100, and the result is 10.
size_t DosFile::ReadAt(uint64_t offset, std::span<uint8_t> buffer, std::source_location where) {
  StopIfRequested();
  RequireOpen(fd_.Get(), name_, where);
  size_t done = 0;
  while (done < buffer.size()) {
    OVERLAPPED at = At(offset + done);
    const DWORD chunk = DWORD(std::min<size_t>(buffer.size() - done, 1u << 30));
    DWORD got = 0;
    if (!ReadFile(HandleOf(fd_.Get()), buffer.data() + done, chunk, &got, &at)) {
      DWORD error = GetLastError();
      // A read that starts at or past the end fails with this code when an OVERLAPPED is given; it
      // is an ordinary end, not an error.
      if (error == ERROR_HANDLE_EOF) break;
      Fail(ReadError(error), name_, "read", offset + done, error, where);
    }
    if (got == 0) break;  // the end of the file
    done += got;
  }
  return done;
}

void DosFile::WriteAt(uint64_t offset, std::span<const uint8_t> bytes, std::source_location where) {
  RequireOpen(fd_.Get(), name_, where);
  WriteAll(HandleOf(fd_.Get()), offset, false, bytes, name_, "write", where);
  StopIfRequested();
}

void DosFile::Append(std::span<const uint8_t> bytes, std::source_location where) {
  RequireOpen(fd_.Get(), name_, where);
  // The size only gives failures an offset to name. Another node may append after it is taken, and
  // the bytes still land at the true end because atEnd is set.
  WriteAll(HandleOf(fd_.Get()), Size(where), true, bytes, name_, "append", where);
  StopIfRequested();
}

uint64_t DosFile::Size(std::source_location where) {
  RequireOpen(fd_.Get(), name_, where);
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(HandleOf(fd_.Get()), &size)) {
    DWORD error = GetLastError();
    Fail(ReadError(error), name_, "size", 0, error, where);
  }
  return uint64_t(size.QuadPart);
}

// Sets the end of the file directly, without moving a file position. A size beyond the present end
// lengthens the file.
void DosFile::Truncate(uint64_t size, std::source_location where) {
  RequireOpen(fd_.Get(), name_, where);
  FILE_END_OF_FILE_INFO end{};
  end.EndOfFile.QuadPart = LONGLONG(size);
  if (!SetFileInformationByHandle(HandleOf(fd_.Get()), FileEndOfFileInfo, &end, sizeof end)) {
    DWORD error = GetLastError();
    Fail(WriteError(error), name_, "truncate", size, error, where);
  }
}

// Closing a file that is not open is an error here, and so is a failed CloseHandle, which Reset
// would pass over.
void DosFile::Close(std::source_location where) {
  RequireOpen(fd_.Get(), name_, where);
  HANDLE handle = HandleOf(fd_.Release());
  if (!CloseHandle(handle)) {
    DWORD error = GetLastError();
    throw RunTimeError(WriteError(error), name_ + ": close: " + Win32ErrorText(error), where);
  }
}

int EraseFile(std::string_view dosPath) {
  auto path = ResolveWinPath(dosPath);
  if (!path) return DosError::kPathNotFound;
  if (!path->Exists) return PathError(ERROR_FILE_NOT_FOUND, path->Host);
  if (IsDirectoryAttr(path->Attributes)) return DosError::kAccessDenied;
  // A file still open through OpenHandle does not share deletion, so this fails with a sharing
  // violation and the caller sees access denied.
  if (!DeleteFileW(path->Host.c_str())) return PathError(GetLastError(), path->Host);
  return 0;
}

// Returns 0 or a DOS number. When the target exists, the rename goes ahead only if both names lead
// to the same file, and then it changes the spelling alone.
int RenameFile(std::string_view fromDosPath, std::string_view toDosPath) {
  auto from = ResolveWinPath(fromDosPath);
  if (!from) return DosError::kPathNotFound;
  if (!from->Exists) return PathError(ERROR_FILE_NOT_FOUND, from->Host);
  auto to = ResolveWinPath(toDosPath);
  if (!to) return DosError::kPathNotFound;
  // Drives are compared only when both paths have one. Otherwise MoveFileExW itself refuses a move
  // to another volume, since copying is not allowed.
  if (from->Drive && to->Drive && from->Drive != to->Drive) return DosError::kNotSameDevice;
  std::wstring target = to->Host;
  if (to->Exists) {
    // DOS never renames over an existing name. The one exception is the
    // file itself under another case: it gets the new spelling.
    auto a = FinalWinPath(from->Host), b = FinalWinPath(to->Host);
    // Final paths have links and case resolved, so equal ones mean the same file. If either cannot
    // be found, the names count as different and the rename is refused.
    if (!a || !b || *a != *b) return DosError::kAccessDenied;
    // Renaming README.TXT to Readme.txt finds the target existing, so the name as the caller typed
    // it is put back on the directory to keep the new case.
    target = WinJoin(WinParent(to->Host), Widen(to->Given));
    if (target == from->Host) return 0;
  }
  // No MOVEFILE_REPLACE_EXISTING, no MOVEFILE_COPY_ALLOWED: never over a
  // file, never to another drive.
  if (!MoveFileExW(from->Host.c_str(), target.c_str(), 0)) {
    // The source was found above, so a "not found" is judged against the target: a missing target
    // directory gives path not found.
    return PathError(GetLastError(), target);
  }
  // Exists was read before the move, so true here means a change of case only.
  if (to->Exists) {
    // A new spelling that did not take (wine keeps the old one): by way of
    // a name of our own in the same directory.
    auto now = FinalWinPath(target);
    const std::wstring wanted = target.substr(target.find_last_of(L"\\/") + 1);
    if (now && now->substr(now->find_last_of(L"\\/") + 1) != wanted) {
      std::wstring step = target + L".~ren";
      if (MoveFileExW(from->Host.c_str(), step.c_str(), 0) &&
          !MoveFileExW(step.c_str(), target.c_str(), 0)) {
        // Saved before the move back, which would overwrite it.
        DWORD failure = GetLastError();
        // Gives the file its first name again, so that a failed second step does not leave it
        // under the intermediate one.
        MoveFileExW(step.c_str(), from->Host.c_str(), 0);
        return PathError(failure, target);
      }
    }
  }
  return 0;
}

int MakeDirectory(std::string_view dosPath) {
  auto path = ResolveWinPath(dosPath);
  if (!path) return DosError::kPathNotFound;
  // An existing file blocks the name just as an existing directory does.
  if (path->Exists) return DosError::kAccessDenied;
  // Only the last level is created; a missing parent comes back as path not found.
  if (!CreateDirectoryW(path->Host.c_str(), nullptr)) return PathError(GetLastError(), path->Host);
  return 0;
}

int RemoveDirectory(std::string_view dosPath) {
  auto path = ResolveWinPath(dosPath);
  if (!path || !path->Exists) return DosError::kPathNotFound;
  if (!RemoveDirectoryW(path->Host.c_str())) {
    DWORD error = GetLastError();
    // For a directory, a missing name is path not found, never file not found, so PathError is not
    // used. A directory that is not empty falls to access denied in DosErrorFromWin32.
    return error == ERROR_FILE_NOT_FOUND ? DosError::kPathNotFound : DosErrorFromWin32(error);
  }
  return 0;
}

bool IsDirectory(std::string_view dosPath) {
  auto path = ResolveWinPath(dosPath);
  return path && IsDirectoryAttr(path->Attributes);
}

// Any reparse point counts, so a junction gives true as well as a symbolic link.
bool IsSymbolicLink(std::string_view dosPath) {
  auto path = ResolveWinPath(dosPath);
  return path && path->Exists && (path->Attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

std::string CurrentHostDirectory() {
  return Narrow(CurrentWinDirectory());
}

std::optional<std::string> HostPath(std::string_view dosPath) {
  auto path = ResolveWinPath(dosPath);
  if (!path) return std::nullopt;
  DWORD parent = GetFileAttributesW(WinParent(path->Host).c_str());
  // The entry itself may be missing as long as its directory exists, so the result can name a file
  // about to be created. ExistingHostPath is the stricter form.
  if (!path->Exists && !IsDirectoryAttr(parent)) return std::nullopt;
  return Narrow(path->Host);
}

std::optional<std::string> ExistingHostPath(std::string_view dosPath) {
  auto path = ResolveWinPath(dosPath);
  if (!path || !path->Exists) return std::nullopt;
  return Narrow(path->Host);
}

// Builds the explanation for an open that has failed; the remark that an existing file cannot be
// opened presumes that.
std::string DescribeHostPath(std::string_view dosPath) {
  auto path = ResolveWinPath(dosPath);
  if (!path) return "not a path Windows can use";
  // The directories that exist as the disk spells them, the rest as given.
  std::wstring tried = path->Host;
  if (auto dir = FinalWinPath(WinParent(path->Host))) {
    tried = WinJoin(*dir, std::wstring_view(path->Host).substr(WinParent(path->Host).size() + 1));
  }
  std::string text = "tried " + Narrow(tried);
  // The first directory on the way that is missing.
  std::wstring missing;
  // Climbs from the parent towards the root and overwrites the result at each missing directory,
  // so the one nearest the root remains. For C:\BBS\A\B\F.TXT with A missing, B is noted first,
  // then A, and BBS leaves it at A.
  for (std::wstring dir = WinParent(path->Host); dir.size() > path->Root.size();
       dir = WinParent(dir)) {
    if (!IsDirectoryAttr(GetFileAttributesW(dir.c_str()))) missing = dir;
    // A path that is its own parent would keep the loop going forever.
    if (WinParent(dir) == dir) break;
  }
  if (!missing.empty()) {
    text += " (no directory " + Narrow(missing) + ")";
  } else if (path->Exists) {
    text += " (it exists but cannot be opened)";
  }
  if (path->Drive) text += "; " + DescribeDrive(path->Drive);
  return text;
}

std::optional<std::string> RealHostPath(std::string_view dosPath) {
  auto path = ResolveWinPath(dosPath);
  if (!path || !path->Exists) return std::nullopt;
  auto real = FinalWinPath(path->Host);
  if (!real) return std::nullopt;
  return Narrow(*real);
}

namespace {

// A name with no DOS form is returned in UTF-8 instead, so callers cannot count on the result
// being a DOS name.
std::string NameAsDos(std::wstring_view winName) {
  std::string utf8 = Narrow(winName);
  auto dos = HostNameToDos(utf8);
  return dos ? *dos : utf8;
}

std::wstring LastComponent(const std::wstring& path) {
  size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

// No component from the root down is a reparse point (a link or a junction).
bool NoLinkBelow(const std::wstring& root, const std::wstring& path) {
  // The root itself is not examined, as the loop stops once the path is no longer than it. A
  // component whose attributes cannot be read counts against the path.
  for (std::wstring at = path; at.size() > root.size(); at = WinParent(at)) {
    DWORD attributes = GetFileAttributesW(at.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
      return false;
    }
    if (WinParent(at) == at) break;
  }
  return true;
}

}  // namespace

std::optional<DirectoryPlace> PlaceOfDirectory(std::string_view dosPath) {
  auto path = ResolveWinPath(dosPath);
  if (!path || !IsDirectoryAttr(path->Attributes)) return std::nullopt;
  auto real = FinalWinPath(path->Host);
  if (!real) return std::nullopt;
  // The root is resolved like the directory, so a drive whose root is itself a link is compared by
  // its real place. Without a root, the directory stands as its own.
  std::optional<std::wstring> root = path->Root.empty() ? *real : FinalWinPath(path->Root);
  if (!root) return std::nullopt;
  DirectoryPlace place;
  place.Real = Narrow(*real);
  place.InsideDrive = WinPathInside(*real, *root);
  // The walk cannot see a link at the root or above it. Such a link makes the real path differ
  // from the host path, so the two must also match, ignoring case.
  place.LinkFree = NoLinkBelow(path->Root, path->Host) &&
                   CompareStringOrdinal(real->c_str(), int(real->size()), path->Host.c_str(),
                                        int(path->Host.size()), TRUE) == CSTR_EQUAL;
  return place;
}

// An existing file is placed by its final path, so a link gives the directory and name of what it
// points to.
std::optional<FilePlace> PlaceOfFile(std::string_view dosPath) {
  auto path = ResolveWinPath(dosPath);
  if (!path) return std::nullopt;
  FilePlace place;
  place.Exists = path->Exists;
  place.RegularFile = path->Exists && !IsDirectoryAttr(path->Attributes);
  if (auto real = place.Exists ? FinalWinPath(path->Host) : std::nullopt) {
    place.Directory = Narrow(WinParent(*real));
    place.Name = NameAsDos(LastComponent(*real));
    return place;
  }
  // For a file that does not exist, or whose final path cannot be had, only the directory is
  // resolved and the name stays as the host path has it.
  auto dir = FinalWinPath(WinParent(path->Host));
  if (!dir) return std::nullopt;
  place.Directory = Narrow(*dir);
  place.Name = NameAsDos(LastComponent(path->Host));
  return place;
}

// Compares code page 437 bytes after case folding. The cast keeps bytes from 0x80 up from turning
// negative where char is signed.
bool SameDosName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (FoldCp437(uint8_t(a[i])) != FoldCp437(uint8_t(b[i]))) return false;
  }
  return true;
}

// A path that names a file is refused as path not found. FILE_FLAG_BACKUP_SEMANTICS is what lets
// CreateFileW open a directory, and sharing deletion lets others rename or remove it while it is
// held.
std::optional<DosDirectory> DosDirectory::Open(std::string_view dosPath, int* error) {
  auto path = ResolveWinPath(dosPath);
  if (!path || !IsDirectoryAttr(path->Attributes)) {
    if (error) *error = DosError::kPathNotFound;
    return std::nullopt;
  }
  // Held open so that the files are opened in the directory found now.
  HANDLE handle = CreateFileW(path->Host.c_str(), FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES,
                              kShareDenyNone | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    if (error) *error = DosErrorFromWin32(GetLastError());
    return std::nullopt;
  }
  if (error) *error = 0;
  return DosDirectory(DescriptorOf(handle), std::string(dosPath));
}

std::optional<DosFile> DosDirectory::OpenFile(std::string_view name, OpenMode mode, int* error) {
  HANDLE dir = HandleOf(fd_.Get());
  std::wstring base(MAX_PATH, L'\0');
  // Asks the handle for its present path, so a directory renamed since Open is still found.
  DWORD length = GetFinalPathNameByHandleW(dir, base.data(), DWORD(base.size()), 0);
  // When the buffer is too small the call returns the size it needs, otherwise the length without
  // the terminator, so a result below the buffer size means it fitted.
  if (length >= base.size()) {
    base.resize(length + 1);
    length = GetFinalPathNameByHandleW(dir, base.data(), DWORD(base.size()), 0);
  }
  // Cuts off the unused zeros, which would otherwise end up in the middle of the joined path.
  base.resize(length);
  std::wstring path;
  if (length == 0) {
    // The system cannot name the directory it holds: resolve it again.
    auto again = ResolveWinPath(name_);
    if (!again) {
      if (error) *error = DosError::kPathNotFound;
      return std::nullopt;
    }
    path = WinJoin(again->Host, WinName(name));
  } else {
    path = WinJoin(base, WinName(name));
  }
  const DWORD attributes = GetFileAttributesW(path.c_str());
  // A missing file passes this check, so that Create can make it; in the other modes OpenHandle
  // then reports it missing.
  if (IsDirectoryAttr(attributes) || (WritesTo(mode) && attributes != INVALID_FILE_ATTRIBUTES &&
                                      (attributes & FILE_ATTRIBUTE_READONLY))) {
    if (error) *error = DosError::kAccessDenied;
    return std::nullopt;
  }
  HANDLE handle = OpenHandle(path, mode);
  if (handle == INVALID_HANDLE_VALUE) {
    // The plain table is enough here: the directory is already held, so there is no need to ask
    // whether it exists.
    if (error) *error = DosErrorFromWin32(GetLastError());
    return std::nullopt;
  }
  if (error) *error = 0;
  return DosFile(DescriptorOf(handle), name_ + std::string(name));
}
