// Keys that come from a script: a test's queue, or standard input in a
// headless run (`printf '1\r\033[BQ' | tarnbek`, or a file of keystrokes).
//
// Both keep later keys when the program discards type-ahead. On DOS a flush
// of the keyboard buffer threw away what an impatient sysop had typed; a
// script's keys are all meant, each for the prompt it was written for. So a
// flush drops only the key the program has already waited for and not read
// (the "any key" of a pause), and the scan code of an extended key whose 0
// was read.

#include "console/platform/keyboard.h"
#include "console/platform/key_decoder.h"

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
