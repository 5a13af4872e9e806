// Text between UTF-8 and UTF-16, and the Win32 error codes as DOS numbers.
#include "console/platform/run_time_error.h"
#include "console/platform/win32/host.h"

// Converts text between UTF-8 and UTF-16 and turns Win32 error codes into DOS numbers or one-line
// messages. Both conversions ask the system for the length first, then fill a string of that size;
// the explicit input size keeps a terminator out of the count. Empty input returns early, because
// the system calls reject a length of zero.
std::wstring Widen(std::string_view utf8) {
  if (utf8.empty()) return {};
  const int size = int(utf8.size());
  int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
  std::wstring wide(size_t(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), length);
  return wide;
}

std::string Narrow(std::wstring_view wide) {
  if (wide.empty()) return {};
  const int size = int(wide.size());
  int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  std::string utf8(size_t(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), length, nullptr, nullptr);
  return utf8;
}

// Several codes share one number, so the result cannot be turned back into the Win32 error; take
// Win32ErrorText from the original code.
int DosErrorFromWin32(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
      return DosError::kFileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_DIRECTORY:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
      return DosError::kPathNotFound;
    case ERROR_TOO_MANY_OPEN_FILES:
      return DosError::kTooManyOpenFiles;
    case ERROR_INVALID_HANDLE:
      return DosError::kInvalidHandle;
    case ERROR_NOT_SAME_DEVICE:
      return DosError::kNotSameDevice;
    case ERROR_READ_FAULT:
    case ERROR_CRC:
    case ERROR_SECTOR_NOT_FOUND:
      return DosError::kDiskReadError;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_WRITE_FAULT:
    case ERROR_FILE_TOO_LARGE:
      return DosError::kDiskWriteError;
    // ERROR_ACCESS_DENIED, sharing and lock violations, a write-protected
    // disk, an existing name, a directory not empty, and whatever else
    // refuses an operation: DOS had one answer for all of them.
    default:
      return DosError::kAccessDenied;
  }
}

std::string Win32ErrorText(DWORD error) {
  wchar_t* text = nullptr;
  DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string message;
  if (length > 0 && text) message = Narrow(std::wstring_view(text, length));
  // The system allocated this buffer, so it goes back through LocalFree, after Narrow has made its
  // copy.
  if (text) LocalFree(text);
  // "Access is denied.\r\n" becomes "Access is denied", which fits inside a longer message.
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                              message.back() == ' ' || message.back() == '.')) {
    message.pop_back();
  }
  // A code the system has no text for still gives a message with its number.
  if (message.empty()) message = "system error " + std::to_string(error);
  return message;
}
