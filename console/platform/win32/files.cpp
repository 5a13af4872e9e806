// The Win32 backend's file calls: handles from CreateFileW shared for reading
// and writing (DOS deny-none), opened without following a reparse point
// (FILE_FLAG_OPEN_REPARSE_POINT) and never truncated by the open, and
// reads and writes at an offset. Nothing here decides; the shared half
// (dos_directory.cpp, dos_file.cpp) checks what was opened.
#include "console/platform/host_files.h"
#include "console/platform/win32/paths.h"

namespace {

constexpr DWORD kShareDenyNone = FILE_SHARE_READ | FILE_SHARE_WRITE;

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

OVERLAPPED At(uint64_t offset) {
  OVERLAPPED at{};
  at.Offset = DWORD(offset & 0xFFFFFFFFu);
  at.OffsetHigh = DWORD(offset >> 32);
  return at;
}

HostStatus WriteFailure(DWORD error) {
  return {WriteError(error), FileFault::Other, Win32ErrorText(error)};
}

// Writes all of bytes at offset, or at the end of the file when atEnd.
HostStatus WriteAll(HANDLE handle, uint64_t offset, bool atEnd, std::span<const uint8_t> bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    OVERLAPPED at = At(offset + done);
    if (atEnd) at.Offset = at.OffsetHigh = 0xFFFFFFFFu;
    const DWORD chunk = DWORD(std::min<size_t>(bytes.size() - done, 1u << 30));
    DWORD put = 0;
    if (!WriteFile(handle, bytes.data() + done, chunk, &put, &at) || put == 0) {
      HostStatus failed =
          WriteFailure(put == 0 && GetLastError() == 0 ? ERROR_DISK_FULL : GetLastError());
      failed.Done = done;
      return failed;
    }
    done += put;
  }
  return {};
}

}  // namespace

HostStatus WinFailure(DWORD error) {
  FileFault fault = FileFault::Other;
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      fault = FileFault::NotFound;
      break;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      fault = FileFault::Held;
      break;
    case ERROR_ACCESS_DENIED:
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
    case ERROR_WRITE_PROTECT:
      fault = FileFault::Denied;
      break;
    case ERROR_CANT_ACCESS_FILE:
    case ERROR_CANT_RESOLVE_FILENAME:
      fault = FileFault::Link;
      break;
    default:
      break;
  }
  return {DosErrorFromWin32(error), fault, Win32ErrorText(error)};
}

void FactsOf(HANDLE handle, HostFacts* facts) {
  BY_HANDLE_FILE_INFORMATION info{};
  *facts = HostFacts{};
  if (!GetFileInformationByHandle(handle, &info)) return;
  const DWORD attributes = info.dwFileAttributes;
  facts->Identity = {uint64_t(info.dwVolumeSerialNumber) + 1,
                     (uint64_t(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
  facts->Size = (uint64_t(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  facts->Links = info.nNumberOfLinks;
  facts->Hidden = attributes & FILE_ATTRIBUTE_HIDDEN;
  facts->System = attributes & FILE_ATTRIBUTE_SYSTEM;
  if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
    facts->Kind = HostKind::Link;
  } else if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
    facts->Kind = HostKind::Directory;
  } else if (GetFileType(handle) != FILE_TYPE_DISK) {
    facts->Kind = HostKind::Other;
  } else {
    facts->Kind = HostKind::Regular;
  }
}

std::wstring EntryPath(int dir, const std::string& name) {
  // The directory as the system names it now: renamed meanwhile, it is
  // still the one held. A directory it cannot name gives no path at all
  // (every call on it fails), never one relative to the current directory.
  const std::wstring held = HandlePath(HandleOf(dir));
  if (held.empty()) return {};  // an empty path names nothing
  return WinJoin(held, Widen(name));
}

HostStatus HostOpenEntry(int dir, const std::string& name, HostAccess access, HostCreate create,
                         int* handle, HostFacts* facts) {
  const std::wstring path = EntryPath(dir, name);
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
      return {DosError::kAccessDenied, FileFault::Link};
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
      return {DosError::kAccessDenied, FileFault::NotOrdinaryFile};
    }
    // As Windows itself answers; said here too, because wine run by root
    // would open it all the same.
    if (access != HostAccess::Read && (attributes & FILE_ATTRIBUTE_READONLY)) {
      return {DosError::kAccessDenied, FileFault::Denied};
    }
  }
  const DWORD wanted = access == HostAccess::Read ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE;
  const DWORD disposition = create == HostCreate::New            ? CREATE_NEW
                            : create == HostCreate::OpenOrCreate ? OPEN_ALWAYS
                                                                 : OPEN_EXISTING;
  HANDLE opened = CreateFileW(path.c_str(), wanted, kShareDenyNone, nullptr, disposition,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (opened == INVALID_HANDLE_VALUE) return WinFailure(GetLastError());
  FactsOf(opened, facts);
  *handle = DescriptorOf(opened);
  return {};
}

HostStatus HostOpenPath(const std::string& hostPath, int* handle, HostFacts* facts) {
  HANDLE opened = CreateFileW(Widen(hostPath).c_str(), GENERIC_READ, kShareDenyNone, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (opened == INVALID_HANDLE_VALUE) {
    DWORD error = GetLastError();
    const DWORD attributes = GetFileAttributesW(Widen(hostPath).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
      return {DosError::kAccessDenied, FileFault::NotOrdinaryFile};
    }
    return WinFailure(error);
  }
  FactsOf(opened, facts);
  *handle = DescriptorOf(opened);
  return {};
}

HostStatus HostStat(int handle, HostFacts* facts) {
  FactsOf(HandleOf(handle), facts);
  return {};
}

HostStatus HostRead(int handle, uint64_t offset, std::span<uint8_t> buffer, size_t* done) {
  *done = 0;
  while (*done < buffer.size()) {
    OVERLAPPED at = At(offset + *done);
    const DWORD chunk = DWORD(std::min<size_t>(buffer.size() - *done, 1u << 30));
    DWORD got = 0;
    if (!ReadFile(HandleOf(handle), buffer.data() + *done, chunk, &got, &at)) {
      DWORD error = GetLastError();
      if (error == ERROR_HANDLE_EOF) break;
      return {ReadError(error), FileFault::Other, Win32ErrorText(error)};
    }
    if (got == 0) break;  // the end of the file
    *done += got;
  }
  return {};
}

HostStatus HostWrite(int handle, uint64_t offset, std::span<const uint8_t> bytes) {
  return WriteAll(HandleOf(handle), offset, false, bytes);
}

HostStatus HostAppend(int handle, std::span<const uint8_t> bytes) {
  // Every write lands at the end, even when another node appends to the
  // same log between our writes.
  return WriteAll(HandleOf(handle), 0, true, bytes);
}

HostStatus HostSize(int handle, uint64_t* size) {
  LARGE_INTEGER got{};
  if (!GetFileSizeEx(HandleOf(handle), &got)) {
    DWORD error = GetLastError();
    return {ReadError(error), FileFault::Other, Win32ErrorText(error)};
  }
  *size = uint64_t(got.QuadPart);
  return {};
}

HostStatus HostTruncate(int handle, uint64_t size) {
  FILE_END_OF_FILE_INFO end{};
  end.EndOfFile.QuadPart = LONGLONG(size);
  if (!SetFileInformationByHandle(HandleOf(handle), FileEndOfFileInfo, &end, sizeof end)) {
    return WriteFailure(GetLastError());
  }
  return {};
}

void HostClose(int handle) {
  CloseHandle(HandleOf(handle));
}

HostStatus HostCloseChecked(int handle) {
  if (!CloseHandle(HandleOf(handle))) return WriteFailure(GetLastError());
  return {};
}
