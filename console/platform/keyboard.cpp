// The BIOS keyboard buffer that every keyboard keeps its keys in, and the
// test's keyboard over it.
//
// Two ways of discarding type-ahead. On DOS a flush of the keyboard buffer
// threw away what an impatient sysop had typed, and a person at a terminal
// or console still gets that. A script's keys (a test's queue, standard
// input piped into a headless run) are all meant, each for the prompt it
// was written for; so for a script a flush drops only the key the program
// has already waited for and not read (the "any key" of a pause), and the
// scan code of an extended key whose 0 was read.

#include "console/platform/keyboard.h"

void KeyBuffer::Add(BiosKey key) {
  Add(key.Bytes());
}

uint8_t KeyBuffer::Take() {
  const uint8_t ch = uint8_t(keys_.front());
  keys_.pop_front();
  halfRead_ = !halfRead_ && ch == 0;
  waitedFor_ = false;
  return ch;
}

void KeyBuffer::DropWaitedFor() {
  if (halfRead_) {
    if (!keys_.empty()) keys_.pop_front();
  } else if (waitedFor_ && !keys_.empty()) {
    const bool extended = keys_.front() == 0 && keys_.size() >= 2;
    keys_.pop_front();
    if (extended) keys_.pop_front();
  }
  waitedFor_ = halfRead_ = false;
}

void KeyBuffer::DropTypedAhead() {
  const bool keepScan = halfRead_ && !keys_.empty();
  const char scan = keepScan ? keys_.front() : '\0';
  keys_.clear();
  if (keepScan) keys_.push_back(scan);
  waitedFor_ = false;
  halfRead_ = keepScan;
}

void ScriptedKeyboard::WaitForKey() {
  if (keys_.Empty()) throw InputEnded();
  keys_.MarkWaitedFor();
}

uint8_t ScriptedKeyboard::ReadByte() {
  if (keys_.Empty()) throw InputEnded();
  return keys_.Take();
}
