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

#include "console/platform/keyboard.h"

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

// Standard input read with read(2) into a buffer, and decoded a key at a time.
class StreamKeyboard : public Keyboard {
 public:
  explicit StreamKeyboard(int fd) : fd_(fd) {}

  bool KeyWaiting() override { return Decode(false); }
  void WaitForKey() override {
    if (!Decode(true)) throw InputEnded();
    waitedFor_ = true;
  }
  uint8_t ReadByte() override {
    if (!Decode(true)) throw InputEnded();
    uint8_t ch = uint8_t(keys_.front());
    keys_.pop_front();
    halfRead_ = !halfRead_ && ch == 0;
    waitedFor_ = false;
    return ch;
  }
  void DiscardTypeAhead() override { DropWaitedKey(keys_, waitedFor_, halfRead_); }

 private:
  bool Decode(bool blocking);
  bool ReadMore(int timeoutMs);
  bool DecodeFront(bool complete);
  bool DecodeEscape(bool complete);
  bool DecodeUtf8(bool complete);
  void Emit(std::optional<BiosKey> key) {
    if (!key) return;
    for (char ch : key->Bytes()) keys_.push_back(ch);
  }

  int fd_;
  std::string raw_;        // bytes read and not yet decoded
  std::deque<char> keys_;  // decoded keys, as the BIOS bytes the programs read
  bool end_ = false;       // the input has ended (or failed)
  bool lastWasCr_ = false;
  bool waitedFor_ = false;
  bool halfRead_ = false;
};

// Makes sure a key is decoded, waiting for input when `blocking`. False when
// there is none: not yet (not blocking), or never (the input has ended).
bool StreamKeyboard::Decode(bool blocking) {
  while (keys_.empty()) {
    if (!raw_.empty()) {
      if (DecodeFront(end_)) continue;
      // The front begins a longer sequence: the rest comes at once or not at all.
      if (!ReadMore(kEscapeDelayMs)) DecodeFront(true);
      continue;
    }
    if (end_) return false;
    if (!ReadMore(blocking ? -1 : 0) && !blocking) return false;
  }
  return true;
}

// Waits up to timeoutMs (-1: as long as it takes) for input, without using
// the processor, and reads what is there. False when nothing came.
bool StreamKeyboard::ReadMore(int timeoutMs) {
  if (end_) return false;
  pollfd watch{fd_, POLLIN, 0};
  int ready;
  while ((ready = poll(&watch, 1, timeoutMs)) < 0 && errno == EINTR) {
  }
  if (ready == 0) return false;
  if (ready < 0) {
    end_ = true;
    return false;
  }
  char buffer[4096];
  ssize_t got;
  while ((got = read(fd_, buffer, sizeof buffer)) < 0 && errno == EINTR) {
  }
  if (got <= 0) {
    end_ = true;  // end of the input, or an input that cannot be read any more
    return false;
  }
  raw_.append(buffer, size_t(got));
  return true;
}

// Decodes the key at the front of raw_. False, with nothing taken, when the
// bytes so far may be the start of a longer sequence and more may come.
bool StreamKeyboard::DecodeFront(bool complete) {
  uint8_t ch = uint8_t(raw_[0]);
  bool afterCr = lastWasCr_;
  lastWasCr_ = ch == '\r';
  if (ch == 0x1B) return DecodeEscape(complete);
  if (ch >= 0x80) return DecodeUtf8(complete);
  if (ch == 0) {
    // NUL and a scan code: a script may spell an extended key as the BIOS does.
    if (raw_.size() < 2 && !complete) return false;
    if (raw_.size() >= 2) Emit(BiosKey::Extended(uint8_t(raw_[1])));
    raw_.erase(0, 2);
    return true;
  }
  raw_.erase(0, 1);
  if (ch == '\n' && afterCr) return true;  // CR LF from a DOS-style script is one Enter
  Emit(BiosKeyOfCharacter(ch));
  return true;
}

bool StreamKeyboard::DecodeEscape(bool complete) {
  auto alone = [this] {
    Emit(BiosKey{0x1B, 0});
    raw_.erase(0, 1);
    return true;
  };
  if (raw_.size() < 2) return complete ? alone() : false;
  if (raw_[1] == 'O') {
    if (raw_.size() < 3) return complete ? alone() : false;
    auto key = BiosKeyOfAnsiSequence(std::string_view(raw_).substr(1, 2));
    if (!key) return alone();  // Escape, then an O that was typed
    Emit(key);
    raw_.erase(0, 3);
    return true;
  }
  if (raw_[1] != '[') return alone();             // Escape, then an ordinary key
  size_t at = 2;                                  // ESC [ parameters final
  if (at < raw_.size() && raw_[at] == '[') ++at;  // the Linux console's ESC [ [ A
  while (at < raw_.size() && raw_[at] >= 0x20 && raw_[at] <= 0x3F) ++at;
  if (at >= raw_.size()) return complete ? alone() : false;
  if (raw_[at] < 0x40 || raw_[at] > 0x7E) return alone();  // no sequence after all
  Emit(BiosKeyOfAnsiSequence(std::string_view(raw_).substr(1, at)));
  raw_.erase(0, at + 1);  // a sequence of a key the PC has no code for is dropped
  return true;
}

bool StreamKeyboard::DecodeUtf8(bool complete) {
  const Utf8Front front = DecodeUtf8Front(raw_);
  if (front.CutOff && !complete) return false;  // the rest may still come
  raw_.erase(0, front.Length);  // a stray or cut-off byte of no character goes alone
  if (front.Valid) Emit(BiosKeyOfCharacter(front.Ch));  // dropped when code page 437 lacks it
  return true;
}

}  // namespace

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
