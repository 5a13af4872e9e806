// Keys that come from a script: a test's queue, or standard input in a
// headless run (`printf '1\r\033[BQ' | tarnbek`, or a file of keystrokes).
//
// Both keep later keys when the program discards type-ahead. On DOS a flush
// of the keyboard buffer threw away what an impatient sysop had typed; a
// script's keys are all meant, each for the prompt it was written for. So a
// flush drops only the key the program has already waited for and not read
// (the "any key" of a pause), and the scan code of an extended key whose 0
// was read.

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "console/platform/key_decoder.h"
#include "console/platform/keyboard.h"
#include "console/platform/stop_request.h"

#include "console/platform/cp437.h"

namespace {

void DropWaitedKey(std::deque<char>& keys, bool& waitedFor, bool& halfRead) {
  if (halfRead) {
    if (!keys.empty()) keys.pop_front();
  } else if (waitedFor && !keys.empty()) {
    bool extended = keys.front() == 0 && keys.size() >= 2;
    keys.pop_front();
    if (extended) keys.pop_front();
  }
  waitedFor = halfRead = false;
}

// Standard input read with read(2), decoded a key at a time.
class StreamKeyboard : public DecodingKeyboard {
 public:
  explicit StreamKeyboard(int fd) : fd_(fd) {}

 private:
  bool ReadMore(int timeoutMs) override;

  int fd_;
};

bool StreamKeyboard::ReadMore(int timeoutMs) {
  if (ended_) return false;
  // A stop requested by a signal wakes the wait through its descriptor.
  pollfd watch[2] = {{fd_, POLLIN, 0}, {StopWakeDescriptor(), POLLIN, 0}};
  const nfds_t watched = watch[1].fd >= 0 && timeoutMs != 0 ? 2 : 1;
  int ready;
  for (;;) {
    ready = poll(watch, watched, timeoutMs);
    if (ready < 0 && errno == EINTR) {
      StopIfRequested();
      continue;
    }
    if (ready > 0 && watched == 2 && (watch[1].revents & POLLIN)) {
      char drain[16];
      while (read(watch[1].fd, drain, sizeof drain) > 0) {
      }
      StopIfRequested();
      // Not now (the exit sequence runs): wait on for the input alone.
      if (!(watch[0].revents & (POLLIN | POLLHUP | POLLERR))) continue;
    }
    break;
  }
  if (ready == 0) return false;
  if (ready < 0) {
    ended_ = true;
    return false;
  }
  char buffer[4096];
  ssize_t got;
  while ((got = read(fd_, buffer, sizeof buffer)) < 0 && errno == EINTR) {
  }
  if (got <= 0) {
    ended_ = true;  // end of the input, or an input that cannot be read any more
    return false;
  }
  decoder_.Add(std::string_view(buffer, size_t(got)));
  return true;
}

}  // namespace

// Makes sure a key is decoded, waiting for input when `blocking`. False when
// there is none: not yet (not blocking), or never (the input has ended).
bool DecodingKeyboard::Decode(bool blocking) {
  for (;;) {
    if (!keys_.empty()) {
      if (halfRead_ || Deliverable()) return true;
      DropKeys();
      continue;
    }
    if (decoder_.HasBytes()) {
      if (decoder_.DecodeOne(ended_, keys_)) continue;
      // The front begins a longer sequence: the rest comes at once or not at all.
      if (!ReadMore(kEscapeDelayMs)) decoder_.DecodeOne(true, keys_);
      continue;
    }
    if (ended_) return false;
    if (!ReadMore(blocking ? -1 : 0) && !blocking) return false;
  }
}

void DecodingKeyboard::WaitForKey() {
  if (!Decode(true)) throw InputEnded();
  waitedFor_ = true;
}

uint8_t DecodingKeyboard::ReadByte() {
  if (!Decode(true)) throw InputEnded();
  uint8_t ch = uint8_t(keys_.front());
  keys_.pop_front();
  halfRead_ = !halfRead_ && ch == 0;
  waitedFor_ = false;
  return ch;
}

void DecodingKeyboard::DiscardTypeAhead() {
  DropWaitedKey(keys_, waitedFor_, halfRead_);
}

void ScriptedKeyboard::WaitForKey() {
  if (keys_.empty()) throw InputEnded();
  waitedFor_ = true;
}

uint8_t ScriptedKeyboard::ReadByte() {
  if (keys_.empty()) throw InputEnded();
  uint8_t ch = uint8_t(keys_.front());
  keys_.pop_front();
  halfRead_ = !halfRead_ && ch == 0;
  waitedFor_ = false;
  return ch;
}

void ScriptedKeyboard::DiscardTypeAhead() {
  DropWaitedKey(keys_, waitedFor_, halfRead_);
}

std::unique_ptr<Keyboard> MakeStreamKeyboard(int fd) {
  return std::make_unique<StreamKeyboard>(fd);
}
