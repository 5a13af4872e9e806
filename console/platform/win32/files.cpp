// DOS file services on Windows: handles from CreateFileW shared for reading
// and writing (DOS deny-none), record reads and writes at an offset, and the
// Win32 error codes as the DOS numbers the programs were written against.
// An open may fail and says why; after it, every failure is a run-time error
// that names the file, the offset and the caller.
// In what-if mode every handle is read-only and the changes stay in memory
// (what_if.h), as on POSIX.
#include <cerrno>

#include "console/platform/cp437.h"
#include "console/platform/dos_directory.h"
#include "console/platform/dos_files.h"
#include "console/platform/dos_names.h"
#include "console/platform/drive_map.h"
#include "console/platform/stop_request.h"
#include "console/platform/what_if.h"
#include "console/platform/win32/paths.h"

namespace {

constexpr DWORD kShareDenyNone = FILE_SHARE_READ | FILE_SHARE_WRITE;

struct OpenFlags {
  DWORD Access;
  DWORD Disposition;
};

OpenFlags FlagsOf(OpenMode mode) {
  // The one place that asks the system for a writable handle.
  if (WhatIfRun()) return {GENERIC_READ, OPEN_EXISTING};
  switch (mode) {
    case OpenMode::ReadWrite:
      return {GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING};
    case OpenMode::ReadOnly:
      return {GENERIC_READ, OPEN_EXISTING};
    case OpenMode::Create:
      return {GENERIC_READ | GENERIC_WRITE, CREATE_ALWAYS};
    case OpenMode::CreateNew:
      // Fails when the name is taken, by a file, a directory or a link.
      return {GENERIC_READ | GENERIC_WRITE, CREATE_NEW};
    case OpenMode::Append:
      // Appending only: every write lands at the end, even when another node
      // appends to the same log between our writes.
      return {FILE_APPEND_DATA | FILE_READ_ATTRIBUTES | SYNCHRONIZE, OPEN_EXISTING};
  }
  return {GENERIC_READ, OPEN_EXISTING};
}

HANDLE OpenHandle(const std::wstring& path, OpenMode mode) {
  OpenFlags flags = FlagsOf(mode);
  return CreateFileW(path.c_str(), flags.Access, kShareDenyNone, nullptr, flags.Disposition,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

// A missing entry is "file not found" when its directory exists and "path
// not found" when it does not, whatever the system said.
int PathError(DWORD error, const std::wstring& path) {
  if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
    DWORD parent = GetFileAttributesW(WinParent(path).c_str());
    if (parent == INVALID_FILE_ATTRIBUTES || !(parent & FILE_ATTRIBUTE_DIRECTORY)) {
      return DosError::kPathNotFound;
    }
    return DosError::kFileNotFound;
  }
  return DosErrorFromWin32(error);
}

int ReadError(DWORD error) {
  return error == ERROR_ACCESS_DENIED || error == ERROR_INVALID_HANDLE ? DosError::kAccessDenied
                                                                       : DosError::kDiskReadError;
}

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
    if (atEnd) at.Offset = at.OffsetHigh = 0xFFFFFFFFu;
    const DWORD chunk = DWORD(std::min<size_t>(bytes.size() - done, 1u << 30));
    DWORD put = 0;
    if (!WriteFile(handle, bytes.data() + done, chunk, &put, &at)) {
      DWORD error = GetLastError();
      Fail(WriteError(error), name, what, offset + done, error, where);
    }
    if (put == 0)
      Fail(DosError::kDiskWriteError, name, what, offset + done, ERROR_DISK_FULL, where);
    done += put;
  }
}

bool WritesTo(OpenMode mode) {
  return mode != OpenMode::ReadOnly;
}

bool IsDirectoryAttr(DWORD attributes) {
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool Creates(OpenMode mode) {
  return mode == OpenMode::Create || mode == OpenMode::CreateNew;
}

// What-if mode: a file the run makes exists only in memory; its handle is
// one on NUL, which is never read (the changes hold every byte of it).
HANDLE NothingOnDisk() {
  return CreateFileW(L"NUL", GENERIC_READ, kShareDenyNone, nullptr, OPEN_EXISTING,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

// What-if mode: the file on disk, if any, is opened read-only; the changes
// the run makes to it are kept in memory under the key the file gets. A
// file the run creates, or one it erased, exists only there. The checks a
// real open makes come first, so the run takes the same turns.
std::optional<DosFile> OpenWithoutChanges(const WinPath& path, OpenMode mode,
                                          std::string_view dosPath, int* failure,
                                          DosFile (*make)(int, std::string, std::string)) {
  WhatIfFiles& files = TheWhatIfFiles();
  const std::string newKey = NewFileKey(Narrow(path.Host));
  std::string key;
  HANDLE handle = INVALID_HANDLE_VALUE;
  if (path.Exists) {
    if (IsDirectoryAttr(path.Attributes) ||
        (WritesTo(mode) && (path.Attributes & FILE_ATTRIBUTE_READONLY))) {
      *failure = DosError::kAccessDenied;
      return std::nullopt;
    }
    handle = OpenHandle(path.Host, mode);
    if (handle == INVALID_HANDLE_VALUE) {
      *failure = PathError(GetLastError(), path.Host);
      return std::nullopt;
    }
    key = DiskFileKey(DescriptorOf(handle));
    if (int refused = files.OpenDiskFile(key, mode)) {
      CloseHandle(handle);
      *failure = refused;
      return std::nullopt;
    }
  } else if (!IsDirectoryAttr(GetFileAttributesW(WinParent(path.Host).c_str()))) {
    *failure = DosError::kPathNotFound;
    return std::nullopt;
  } else if (int refused = files.OpenNewFile(newKey, mode)) {
    *failure = refused;
    return std::nullopt;
  } else {
    handle = NothingOnDisk();
    if (handle == INVALID_HANDLE_VALUE) {
      *failure = DosErrorFromWin32(GetLastError());
      return std::nullopt;
    }
    key = newKey;
    files.Created.insert(newKey);
  }
  const int fd = DescriptorOf(handle);
  if (Creates(mode)) ChangesOf(key, fd).Truncate(0);
  return make(fd, std::string(dosPath), key);
}

}  // namespace

// The host side of what-if mode (what_if.h): a disk file is known by its
// volume and file index, which every name and every handle of it share.
std::string DiskFileKey(int fd) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(HandleOf(fd), &info)) return {};
  return "disk:" + std::to_string(info.dwVolumeSerialNumber) + ":" +
         std::to_string((uint64_t(info.nFileIndexHigh) << 32) | info.nFileIndexLow);
}

uint64_t DiskFileSize(int fd) {
  LARGE_INTEGER size{};
  return GetFileSizeEx(HandleOf(fd), &size) ? uint64_t(size.QuadPart) : 0;
}

int64_t ReadDiskAt(int fd, uint64_t offset, uint8_t* out, size_t count, int* error) {
  OVERLAPPED at = At(offset);
  DWORD got = 0;
  if (!ReadFile(HandleOf(fd), out, DWORD(std::min<size_t>(count, 1u << 30)), &got, &at)) {
    DWORD failure = GetLastError();
    if (failure == ERROR_HANDLE_EOF) return 0;
    *error = int(failure);
    return -1;
  }
  return int64_t(got);
}

// The safe points where a requested stop ends the run: before a file is
// opened or read, and after a write has completed, never inside one.
std::optional<DosFile> DosFile::Open(std::string_view dosPath, OpenMode mode, int* error) {
  StopIfRequested();
  int failure = 0;
  auto path = ResolveWinPath(dosPath);
  if (!path) {
    failure = DosError::kPathNotFound;
  } else if (WhatIfRun()) {
    if (auto file = OpenWithoutChanges(*path, mode, dosPath, &failure, &DosFile::Made)) {
      if (error) *error = 0;
      return file;
    }
  } else if (!path->Exists && !Creates(mode)) {
    failure = PathError(ERROR_FILE_NOT_FOUND, path->Host);
  } else if (IsDirectoryAttr(path->Attributes)) {
    failure = DosError::kAccessDenied;
  } else if (WritesTo(mode) && path->Exists && (path->Attributes & FILE_ATTRIBUTE_READONLY)) {
    // As Windows itself answers; said here too, because wine run by root
    // would open it all the same.
    failure = DosError::kAccessDenied;
  } else if (HANDLE handle = OpenHandle(path->Host, mode); handle == INVALID_HANDLE_VALUE) {
    failure = PathError(GetLastError(), path->Host);
  } else {
    if (error) *error = 0;
    return DosFile(DescriptorOf(handle), std::string(dosPath));
  }
  if (error) *error = failure;
  return std::nullopt;
}

std::optional<DosFile> DosFile::OpenHostFile(const std::string& hostPath, std::string name,
                                             OpenMode mode, int* error) {
  const std::wstring path = Widen(hostPath);
  int failure = 0;
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (IsDirectoryAttr(attributes)) {
    failure = DosError::kAccessDenied;
  } else if (HANDLE handle = OpenHandle(path, mode); handle == INVALID_HANDLE_VALUE) {
    failure = PathError(GetLastError(), path);
  } else {
    if (error) *error = 0;
    return DosFile(DescriptorOf(handle), std::move(name));
  }
  if (error) *error = failure;
  return std::nullopt;
}

DosFile DosFile::Made(int fd, std::string name, std::string changeKey) {
  DosFile file(fd, std::move(name));
  file.changeKey_ = std::move(changeKey);
  return file;
}

ChangedFile* DosFile::Changes(bool making) {
  if (changeKey_.empty()) return nullptr;
  if (making) return &ChangesOf(changeKey_, fd_.Get());
  auto& changed = TheWhatIfFiles().Changed;
  auto found = changed.find(changeKey_);
  return found == changed.end() ? nullptr : &found->second;
}

void HostDescriptor::Reset() {
  if (fd_ != -1) CloseHandle(HandleOf(Release()));
}

size_t DosFile::ReadAt(uint64_t offset, std::span<uint8_t> buffer, std::source_location where) {
  StopIfRequested();
  RequireOpen(fd_.Get(), name_, where);
  if (ChangedFile* changes = Changes(false)) {
    int64_t got = changes->Read(fd_.Get(), offset, buffer);
    if (got < 0) Fail(ReadError(DWORD(errno)), name_, "read", offset, DWORD(errno), where);
    return size_t(got);
  }
  size_t done = 0;
  while (done < buffer.size()) {
    OVERLAPPED at = At(offset + done);
    const DWORD chunk = DWORD(std::min<size_t>(buffer.size() - done, 1u << 30));
    DWORD got = 0;
    if (!ReadFile(HandleOf(fd_.Get()), buffer.data() + done, chunk, &got, &at)) {
      DWORD error = GetLastError();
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
  if (ChangedFile* changes = Changes(true)) {
    if (int error = changes->Write(fd_.Get(), offset, bytes); error != 0) {
      Fail(ReadError(DWORD(error)), name_, "read", offset, DWORD(error), where);
    }
    return;
  }
  WriteAll(HandleOf(fd_.Get()), offset, false, bytes, name_, "write", where);
  StopIfRequested();
}

void DosFile::Append(std::span<const uint8_t> bytes, std::source_location where) {
  RequireOpen(fd_.Get(), name_, where);
  if (!changeKey_.empty()) return WriteAt(Size(where), bytes, where);
  WriteAll(HandleOf(fd_.Get()), Size(where), true, bytes, name_, "append", where);
  StopIfRequested();
}

uint64_t DosFile::Size(std::source_location where) {
  RequireOpen(fd_.Get(), name_, where);
  if (ChangedFile* changes = Changes(false)) return changes->Size();
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(HandleOf(fd_.Get()), &size)) {
    DWORD error = GetLastError();
    Fail(ReadError(error), name_, "size", 0, error, where);
  }
  return uint64_t(size.QuadPart);
}

void DosFile::Truncate(uint64_t size, std::source_location where) {
  RequireOpen(fd_.Get(), name_, where);
  if (ChangedFile* changes = Changes(true)) return changes->Truncate(size);
  FILE_END_OF_FILE_INFO end{};
  end.EndOfFile.QuadPart = LONGLONG(size);
  if (!SetFileInformationByHandle(HandleOf(fd_.Get()), FileEndOfFileInfo, &end, sizeof end)) {
    DWORD error = GetLastError();
    Fail(WriteError(error), name_, "truncate", size, error, where);
  }
}

void DosFile::Close(std::source_location where) {
  RequireOpen(fd_.Get(), name_, where);
  HANDLE handle = HandleOf(fd_.Release());
  if (!CloseHandle(handle)) {
    DWORD error = GetLastError();
    throw RunTimeError(WriteError(error), name_ + ": close: " + Win32ErrorText(error), where);
  }
}

namespace {

int EraseWithoutChanges(const WinPath& path) {
  WhatIfFiles& files = TheWhatIfFiles();
  HostDescriptor fd(
      DescriptorOf(CreateFileW(path.Host.c_str(), GENERIC_READ, kShareDenyNone | FILE_SHARE_DELETE,
                               nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)));
  return files.EraseDiskFile(fd.Get() != -1 ? DiskFileKey(fd.Get()) : std::string());
}

}  // namespace

int EraseFile(std::string_view dosPath) {
  auto path = ResolveWinPath(dosPath);
  if (!path) return DosError::kPathNotFound;
  if (!path->Exists && WhatIfRun()) {
    // A file the run made in memory is forgotten again.
    if (TheWhatIfFiles().EraseCreatedFile(NewFileKey(Narrow(path->Host))) != 0) {
      return PathError(ERROR_FILE_NOT_FOUND, path->Host);
    }
    return 0;
  }
  if (!path->Exists) return PathError(ERROR_FILE_NOT_FOUND, path->Host);
  if (IsDirectoryAttr(path->Attributes)) return DosError::kAccessDenied;
  // DOS refuses to erase a read-only file; so does Windows, but not wine
  // run by root.
  if (path->Attributes & FILE_ATTRIBUTE_READONLY) return DosError::kAccessDenied;
  if (WhatIfRun()) return EraseWithoutChanges(*path);
  if (!DeleteFileW(path->Host.c_str())) {
    DWORD error = GetLastError();
    // Erased by another node meanwhile (gone, or still pending deletion
    // behind an open handle): not found, as DOS says.
    if (error == ERROR_ACCESS_DENIED &&
        GetFileAttributesW(path->Host.c_str()) == INVALID_FILE_ATTRIBUTES &&
        GetLastError() == ERROR_FILE_NOT_FOUND) {
      return DosError::kFileNotFound;
    }
    return PathError(error, path->Host);
  }
  return 0;
}

int RenameFile(std::string_view fromDosPath, std::string_view toDosPath) {
  auto from = ResolveWinPath(fromDosPath);
  if (!from) return DosError::kPathNotFound;
  if (!from->Exists) return PathError(ERROR_FILE_NOT_FOUND, from->Host);
  auto to = ResolveWinPath(toDosPath);
  if (!to) return DosError::kPathNotFound;
  if (from->Drive && to->Drive && from->Drive != to->Drive) return DosError::kNotSameDevice;
  std::wstring target = to->Host;
  if (to->Exists) {
    // DOS never renames over an existing name. The one exception is the
    // file itself under another case: it gets the new spelling.
    auto a = FinalWinPath(from->Host), b = FinalWinPath(to->Host);
    if (!a || !b || *a != *b) return DosError::kAccessDenied;
    target = WinJoin(WinParent(to->Host), Widen(to->Given));
    if (target == from->Host) return 0;
  }
  if (WhatIfRun()) return 0;  // what-if: the checks above are all
  // No MOVEFILE_REPLACE_EXISTING, no MOVEFILE_COPY_ALLOWED: never over a
  // file, never to another drive.
  if (!MoveFileExW(from->Host.c_str(), target.c_str(), 0)) {
    return PathError(GetLastError(), target);
  }
  if (to->Exists) {
    // A new spelling that did not take (wine keeps the old one): by way of
    // a name of our own in the same directory.
    auto now = FinalWinPath(target);
    const std::wstring wanted = target.substr(target.find_last_of(L"\\/") + 1);
    if (now && now->substr(now->find_last_of(L"\\/") + 1) != wanted) {
      std::wstring step = target + L".~ren";
      if (MoveFileExW(from->Host.c_str(), step.c_str(), 0) &&
          !MoveFileExW(step.c_str(), target.c_str(), 0)) {
        DWORD failure = GetLastError();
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
  if (path->Exists) return DosError::kAccessDenied;
  if (WhatIfRun()) return 0;
  if (!CreateDirectoryW(path->Host.c_str(), nullptr)) return PathError(GetLastError(), path->Host);
  return 0;
}

int RemoveDirectory(std::string_view dosPath) {
  auto path = ResolveWinPath(dosPath);
  if (!path || !path->Exists) return DosError::kPathNotFound;
  if (WhatIfRun()) return 0;
  if (!RemoveDirectoryW(path->Host.c_str())) {
    DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND ? DosError::kPathNotFound : DosErrorFromWin32(error);
  }
  return 0;
}

bool IsDirectory(std::string_view dosPath) {
  auto path = ResolveWinPath(dosPath);
  return path && IsDirectoryAttr(path->Attributes);
}

bool IsSymbolicLink(std::string_view dosPath) {
  auto path = ResolveWinPath(dosPath);
  return path && path->Exists && (path->Attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

std::string CurrentHostDirectory() {
  return Narrow(CurrentWinDirectory());
}

std::string CurrentHostPathOf(std::string_view name) {
  std::string path = CurrentHostDirectory();
  if (path.empty() || (path.back() != '\\' && path.back() != '/')) path += '\\';
  return path + std::string(name);
}

std::optional<std::string> HostPath(std::string_view dosPath) {
  auto path = ResolveWinPath(dosPath);
  if (!path) return std::nullopt;
  DWORD parent = GetFileAttributesW(WinParent(path->Host).c_str());
  if (!path->Exists && !IsDirectoryAttr(parent)) return std::nullopt;
  return Narrow(path->Host);
}

std::optional<std::string> ExistingHostPath(std::string_view dosPath) {
  auto path = ResolveWinPath(dosPath);
  if (!path || !path->Exists) return std::nullopt;
  return Narrow(path->Host);
}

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
  for (std::wstring dir = WinParent(path->Host); dir.size() > path->Root.size();
       dir = WinParent(dir)) {
    if (!IsDirectoryAttr(GetFileAttributesW(dir.c_str()))) missing = dir;
    if (WinParent(dir) == dir) break;
  }
  if (!missing.empty()) {
    text += " (no directory " + Narrow(missing) + ")";
  } else if (path->Exists) {
    text += " (it exists but cannot be opened)";
  }
  if (path->Drive) text += "; " + DriveMappingText(path->Drive);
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
  std::optional<std::wstring> root = path->Root.empty() ? *real : FinalWinPath(path->Root);
  if (!root) return std::nullopt;
  DirectoryPlace place;
  place.Real = Narrow(*real);
  place.InsideDrive = WinPathInside(*real, *root);
  place.LinkFree = NoLinkBelow(path->Root, path->Host) &&
                   CompareStringOrdinal(real->c_str(), int(real->size()), path->Host.c_str(),
                                        int(path->Host.size()), TRUE) == CSTR_EQUAL;
  return place;
}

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
  auto dir = FinalWinPath(WinParent(path->Host));
  if (!dir) return std::nullopt;
  place.Directory = Narrow(*dir);
  place.Name = NameAsDos(LastComponent(path->Host));
  return place;
}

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

// What-if mode: the entry is opened read-only, after the checks a real open
// makes, and its changes are kept in memory (what_if.h). Only existing
// entries are opened this way, as the directory's users need.
std::optional<DosFile> DosDirectory::OpenWithoutChanges(std::string_view name,
                                                        const std::string& hostName, OpenMode mode,
                                                        int* error) {
  auto fail = [&](int number) -> std::optional<DosFile> {
    if (error) *error = number;
    return std::nullopt;
  };
  const std::wstring path = Widen(hostName);
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (mode == OpenMode::Create) return fail(DosError::kAccessDenied);
  if (mode == OpenMode::CreateNew) {
    // A new file is made in memory, as an open by path makes it; a name
    // that is taken fails as the real open would.
    if (attributes != INVALID_FILE_ATTRIBUTES) return fail(DosError::kAccessDenied);
    return DosFile::Open(name_ + std::string(name), OpenMode::Create, error);
  }
  if (attributes == INVALID_FILE_ATTRIBUTES) return fail(DosErrorFromWin32(GetLastError()));
  if (IsDirectoryAttr(attributes) || (WritesTo(mode) && (attributes & FILE_ATTRIBUTE_READONLY))) {
    return fail(DosError::kAccessDenied);
  }
  HANDLE handle = OpenHandle(path, mode);
  if (handle == INVALID_HANDLE_VALUE) return fail(DosErrorFromWin32(GetLastError()));
  std::string key = DiskFileKey(DescriptorOf(handle));
  if (TheWhatIfFiles().Erased.contains(key)) {
    CloseHandle(handle);
    return fail(DosError::kFileNotFound);
  }
  if (error) *error = 0;
  return DosFile::Made(DescriptorOf(handle), name_ + std::string(name), std::move(key));
}

std::optional<DosFile> DosDirectory::OpenFile(std::string_view name, OpenMode mode, int* error) {
  HANDLE dir = HandleOf(fd_.Get());
  std::wstring base(MAX_PATH, L'\0');
  DWORD length = GetFinalPathNameByHandleW(dir, base.data(), DWORD(base.size()), 0);
  if (length >= base.size()) {
    base.resize(length + 1);
    length = GetFinalPathNameByHandleW(dir, base.data(), DWORD(base.size()), 0);
  }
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
  if (WhatIfRun()) return OpenWithoutChanges(name, Narrow(path), mode, error);
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (IsDirectoryAttr(attributes) || (WritesTo(mode) && attributes != INVALID_FILE_ATTRIBUTES &&
                                      (attributes & FILE_ATTRIBUTE_READONLY))) {
    if (error) *error = DosError::kAccessDenied;
    return std::nullopt;
  }
  HANDLE handle = OpenHandle(path, mode);
  if (handle == INVALID_HANDLE_VALUE) {
    if (error) *error = DosErrorFromWin32(GetLastError());
    return std::nullopt;
  }
  if (error) *error = 0;
  return DosFile(DescriptorOf(handle), name_ + std::string(name));
}
