// The bytes a terminal sends for its keys, or a script of keys on standard
// input, turned into BIOS keys: one decoder, one table, for both.
#pragma once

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
  bool DecodeOne(bool settled, KeyBuffer& keys);

 private:
  bool DecodeEscape(bool settled, KeyBuffer& keys);
  bool DecodeUtf8(bool settled, KeyBuffer& keys);
  void Take(size_t count, KeyBuffer& keys, std::optional<BiosKey> key);

  std::string raw_;  // bytes added and not decoded yet
  bool lastWasCr_ = false;
};

// For tests and the fuzz target: every key of a complete input (nothing
// more will follow), as BIOS bytes.
std::string DecodeKeys(std::string_view bytes);

// A keyboard whose bytes come from a device (standard input, a terminal) and
// go through the decoder into the key buffer. Keys a script piped in are all
// meant, so its discard of type-ahead drops only the key already waited for
// and the rest of an extended key; a keyboard with a person at it drops the
// rest as well.
class DecodingKeyboard : public Keyboard {
 public:
  bool KeyWaiting() override { return Decode(false); }
  void WaitForKey() override;
  uint8_t ReadByte() override;
  void DiscardTypeAhead() override { keys_.DropWaitedFor(); }

 protected:
  // Waits up to timeoutMs (-1: as long as it takes) for bytes, without using
  // the processor, and adds what came to `decoder_`. False when nothing came;
  // sets `ended_` when nothing ever will.
  virtual bool ReadMore(int timeoutMs) = 0;
  // Whether a decoded key may reach the program now; one that may not is
  // dropped.
  virtual bool Deliverable() { return true; }
  // A person's discard: the bytes not decoded yet and the keys typed ahead.
  void DropTypedAhead() {
    decoder_.Clear();
    keys_.DropTypedAhead();
  }

  KeyDecoder decoder_;
  bool ended_ = false;

 private:
  bool Decode(bool blocking);

  KeyBuffer keys_;
};
