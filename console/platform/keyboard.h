// Keys as the BIOS delivers them: a CP437 code, or 0 followed by the scan code
// of an extended key on the next read.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

// How long the rest of an escape sequence (an arrow key, a function key)
// may take to arrive before an ESC counts as the Escape key alone.
constexpr int kEscapeDelayMs = 25;

// Thrown when a key is needed and standard input (or a test's script) has no
// more: the program then ends through its exit sequence with exit level 1.
struct InputEnded : std::runtime_error {
  InputEnded() : std::runtime_error("no more keys on standard input") {}
};

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // True when a key is waiting; never blocks.
  virtual bool KeyWaiting() = 0;
  // Blocks, without using the processor, until a key is waiting. The key
  // stays waiting. Throws InputEnded when none will ever come.
  virtual void WaitForKey() = 0;
  // Takes the next byte (blocking like WaitForKey when none is waiting).
  virtual uint8_t ReadByte() = 0;
  // Drops the keys typed ahead. Scripted input (a pipe or a test) keeps its
  // later keys: only a key already waited for, and the rest of an extended
  // key, are dropped.
  virtual void DiscardTypeAhead() = 0;
  // The program is ending: give the terminal's modes back. Safe to call
  // more than once.
  virtual void Close() {}
};

// One key as the BIOS puts it in its buffer: a character, or 0 and the scan
// code of an extended key.
struct BiosKey {
  uint8_t Ch = 0;
  uint8_t Scan = 0;
  static constexpr BiosKey Extended(uint8_t scan) { return {0, scan}; }
  bool operator==(const BiosKey&) const = default;
  // The bytes the programs read, one after the other.
  std::string Bytes() const {
    return Ch ? std::string(1, char(Ch)) : std::string{'\0', char(Scan)};
  }
};

// The BIOS keyboard buffer, kept once for every keyboard: the keys typed and
// not read yet, as the bytes the programs read, and what the two ways of
// discarding type-ahead need to know. A keyboard fills it from its source
// and keeps only its system calls.
class KeyBuffer {
 public:
  bool Empty() const { return keys_.empty(); }
  size_t Size() const { return keys_.size(); }
  void Add(BiosKey key);
  // BIOS bytes as they are (a test's script spells an extended key as 0 and
  // its scan code).
  void Add(std::string_view bytes) { keys_.insert(keys_.end(), bytes.begin(), bytes.end()); }
  // WaitForKey saw the front key; it stays for the next read.
  void MarkWaitedFor() { waitedFor_ = true; }
  // Takes the front byte; the buffer must not be empty.
  uint8_t Take();
  // Whether the 0 of an extended key was read and its scan code is next.
  bool HalfRead() const { return halfRead_; }
  // A script's discard: its later keys are all meant, so only the key
  // already waited for and not read goes, or the scan code after its 0.
  void DropWaitedFor();
  // A person's discard: every key typed ahead goes, but never the scan code
  // of an extended key whose 0 was read.
  void DropTypedAhead();

 private:
  std::deque<char> keys_;
  bool waitedFor_ = false;  // WaitForKey saw the front key and nobody read it yet
  bool halfRead_ = false;   // the 0 of an extended key was read, its scan code is next
};

// Keys from a script, for tests: bytes as the BIOS would deliver them.
class ScriptedKeyboard : public Keyboard {
 public:
  void Push(std::string_view bytes) { keys_.Add(bytes); }
  void PushExtended(uint8_t scan) { keys_.Add(BiosKey::Extended(scan)); }
  bool KeyWaiting() override { return !keys_.Empty(); }
  void WaitForKey() override;
  uint8_t ReadByte() override;
  void DiscardTypeAhead() override { keys_.DropWaitedFor(); }
  size_t Left() const { return keys_.Size(); }

 private:
  KeyBuffer keys_;
};

// Standard input as raw bytes, for headless runs, through the same decoder
// as a terminal's keys (key_decoder.h).
std::unique_ptr<Keyboard> MakeStreamKeyboard(int fd);

// The keyboard of the ncursesw terminal backend; only after
// MakeTerminalDisplay() succeeded. `resized` runs when the terminal changed
// size, so that the screen can be shown again. While the terminal is smaller
// than the screen (and shows the notice instead), typed keys are dropped.
std::unique_ptr<Keyboard> MakeTerminalKeyboard(std::function<void()> resized = {});

// The BIOS key for a typed character (Unicode): DEL and ^H are Backspace, CR
// and LF are Enter, other controls arrive as they are, the rest through code
// page 437; nothing when the code page lacks it.
std::optional<BiosKey> BiosKeyOfCharacter(char32_t ch);
// The BIOS key for a complete control sequence as terminals send it, without
// its ESC: "[A", "OP", "[5~", "[1;5C" ...; nothing for sequences of other
// keys (which are swallowed).
std::optional<BiosKey> BiosKeyOfAnsiSequence(std::string_view sequence);
