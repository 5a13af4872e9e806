// Standard input as the keyboard of a headless run on Windows: a pipe, a
// file or NUL, read with ReadFile; a requested stop cancels a blocked read.
#include <io.h>

#include "console/platform/key_decoder.h"
#include "console/platform/keyboard.h"
#include "console/platform/stop_request.h"
#include "console/platform/win32/host.h"

namespace {

// Standard input as raw bytes, for headless runs: a pipe, a file or NUL.
class StreamKeyboard : public DecodingKeyboard {
 public:
  explicit StreamKeyboard(HANDLE input) : input_(input) {}

 private:
  bool ReadMore(int timeoutMs) override;
  bool ReadNow();

  HANDLE input_;
};

bool StreamKeyboard::ReadNow() {
  char buffer[4096];
  DWORD got = 0;
  for (;;) {
    if (ReadFile(input_, buffer, sizeof buffer, &got, nullptr)) break;
    // A stop cancels the blocked read; seen, or not now (the exit sequence
    // runs), the read goes on.
    if (GetLastError() == ERROR_OPERATION_ABORTED) {
      StopIfRequested();
      continue;
    }
    got = 0;  // a broken pipe: the writer is gone
    break;
  }
  if (got == 0) {
    ended_ = true;
    return false;
  }
  decoder_.Add(std::string_view(buffer, got));
  return true;
}

bool StreamKeyboard::ReadMore(int timeoutMs) {
  if (ended_) return false;
  if (GetFileType(input_) != FILE_TYPE_PIPE || timeoutMs < 0) {
    StopIfRequested();
    return ReadNow();
  }
  // A pipe with a time limit (the escape delay, a look for type-ahead): see
  // whether bytes are there before reading, in small sleeps until the limit.
  const ULONGLONG until = GetTickCount64() + ULONGLONG(timeoutMs);
  for (;;) {
    DWORD available = 0;
    if (!PeekNamedPipe(input_, nullptr, 0, nullptr, &available, nullptr)) {
      ended_ = true;
      return false;
    }
    if (available > 0) return ReadNow();
    if (GetTickCount64() >= until) return false;
    if (WaitForSingleObject(StopEvent(), 1) == WAIT_OBJECT_0) StopIfRequested();
  }
}

}  // namespace

std::unique_ptr<Keyboard> MakeStreamKeyboard(int fd) {
  HANDLE input =
      fd == 0 ? GetStdHandle(STD_INPUT_HANDLE) : reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  return std::make_unique<StreamKeyboard>(input);
}
