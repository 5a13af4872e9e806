// Inside the Win32 backend: what its files share. Nothing outside
// console/platform/win32/ includes this.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// The layer's own RemoveDirectory (dos_files.h), not the system's macro.
#undef RemoveDirectory

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "console/platform/keyboard.h"

// UTF-8 and the system's UTF-16.
std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view wide);

// The DOS error number for a Win32 error code (GetLastError).
int DosErrorFromWin32(DWORD error);
// The system's text for a Win32 error code, in one line.
std::string Win32ErrorText(DWORD error);

// The layer keeps host handles where POSIX keeps descriptors (an int, -1
// when none). Windows handles fit in 32 bits and sign-extend back, so the
// round trip is exact and INVALID_HANDLE_VALUE is -1.
inline HANDLE HandleOf(int descriptor) {
  return reinterpret_cast<HANDLE>(static_cast<intptr_t>(descriptor));
}
inline int DescriptorOf(HANDLE handle) {
  return static_cast<int>(reinterpret_cast<intptr_t>(handle));
}

// Set when a stop is requested (Ctrl-C, Ctrl-Break, the console closed), so
// that a key wait or a pause ends at once. Made at start-up.
HANDLE StopEvent();
// Makes the stop event and notes the main thread, whose blocked read of
// standard input a stop cancels. Before the console handler is installed.
void PrepareStopWake();
// Ends the thread's own blocking read of standard input, for a stop.
void CancelMainThreadRead();

// Whether the console window is too small for the screen (and shows the
// notice instead); false when the screen is not shown in the console.
bool ConsoleWindowTooSmall();
// Gives the console's input back the mode it had; safe from any thread and
// more than once.
void RestoreConsoleInput();
// The console's keys for a headless run whose standard input is the
// console: one at a time, Ctrl-C a stop.
std::unique_ptr<Keyboard> MakeHeadlessConsoleKeyboard();
