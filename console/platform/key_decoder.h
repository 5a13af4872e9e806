// The bytes a terminal sends for its keys, or a script of keys on standard
// input, turned into BIOS keys: one decoder, one table, for both.
#pragma once

#include <deque>
#include <string>
#include <string_view>

#include "console/platform/keyboard.h"

class KeyDecoder {
 public:
  void Add(std::string_view bytes) { raw_.append(bytes); }
  bool HasBytes() const { return !raw_.empty(); }
  void Clear() {
    raw_.clear();
    lastWasCr_ = false;
  }
  // Decodes the bytes at the front into at most one key and appends its BIOS
  // bytes to `keys` (nothing for a sequence that is swallowed). `settled`
  // says that no more bytes are coming soon (the escape delay passed, or the
  // input ended), so a sequence begun is decided now. False, with nothing
  // taken, when the front may begin a longer sequence and more may come.
  bool DecodeOne(bool settled, std::deque<char>& keys);

 private:
  bool DecodeEscape(bool settled, std::deque<char>& keys);
  bool DecodeUtf8(bool settled, std::deque<char>& keys);
  void Take(size_t count, std::deque<char>& keys, std::optional<BiosKey> key);

  std::string raw_;  // bytes added and not decoded yet
  bool lastWasCr_ = false;
};

// Every key of a complete input (nothing more will follow), as BIOS bytes.
std::string DecodeKeys(std::string_view bytes);

// A keyboard whose bytes come from a device (standard input, a terminal) and
// go through the decoder. Keys a script piped in are all meant, so a discard
// of type-ahead drops only the key already waited for and the rest of an
// extended key (see keyboard.cpp).
class DecodingKeyboard : public Keyboard {
 public:
  bool KeyWaiting() override { return Decode(false); }
  void WaitForKey() override;
  uint8_t ReadByte() override;
  void DiscardTypeAhead() override;

 protected:
  // Waits up to timeoutMs (-1: as long as it takes) for bytes, without using
  // the processor, and adds what came to `decoder_`. False when nothing came;
  // sets `ended_` when nothing ever will.
  virtual bool ReadMore(int timeoutMs) = 0;
  // Whether a decoded key may reach the program now; one that may not is
  // dropped.
  virtual bool Deliverable() { return true; }
  void DropKeys() {
    keys_.clear();
    waitedFor_ = halfRead_ = false;
  }

  KeyDecoder decoder_;
  bool ended_ = false;

 private:
  bool Decode(bool blocking);

  std::deque<char> keys_;   // decoded keys, as the BIOS bytes the programs read
  bool waitedFor_ = false;  // WaitForKey saw the front key and nobody read it yet
  bool halfRead_ = false;   // the 0 of an extended key was read, its scan code is next
};
