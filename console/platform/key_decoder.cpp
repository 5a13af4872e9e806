// What comes after an ESC:
//
// - nothing within the escape delay: the Escape key;
// - "[" or "O": a control sequence (CSI: ESC [ parameters intermediates
//   final; SS3: ESC O parameters final). A complete one is a key of the
//   table in key_map.cpp, or is swallowed whole; one cut off or broken by a
//   byte that cannot belong to it is dropped, and decoding goes on at that
//   byte. Once "[" or "O" came with the ESC, it is never the Escape key.
//   rxvt's "$" after the number of a key ends the sequence too, and
//   ESC [ [ begins the Linux console's F1-F5;
// - any other byte (Alt with a key, or a script's Escape and then a key):
//   the Escape key, and that byte is decoded on its own.

#include "console/platform/key_decoder.h"

#include <algorithm>

#include "console/platform/cp437.h"

namespace {

constexpr char kEsc = 0x1B;

bool ParameterByte(uint8_t ch) {
  return ch >= 0x30 && ch <= 0x3F;
}
bool IntermediateByte(uint8_t ch) {
  return ch >= 0x20 && ch <= 0x2F;
}
bool FinalByte(uint8_t ch) {
  return ch >= 0x40 && ch <= 0x7E;
}

}  // namespace

void KeyDecoder::Take(size_t count, KeyBuffer& keys, std::optional<BiosKey> key) {
  lastWasCr_ = count == 1 && raw_[0] == '\r';
  raw_.erase(0, count);
  if (key) keys.Add(*key);
}

bool KeyDecoder::DecodeOne(bool settled, KeyBuffer& keys) {
  if (raw_.empty()) return true;
  uint8_t ch = uint8_t(raw_[0]);
  if (ch == uint8_t(kEsc)) return DecodeEscape(settled, keys);
  if (ch >= 0x80) return DecodeUtf8(settled, keys);
  if (ch == 0) {
    // NUL and a scan code: a script may spell an extended key as the BIOS does.
    if (raw_.size() < 2 && !settled) return false;
    if (raw_.size() < 2) {
      Take(1, keys, std::nullopt);
    } else {
      Take(2, keys, BiosKey::Extended(uint8_t(raw_[1])));
    }
    return true;
  }
  if (ch == '\n' && lastWasCr_) {
    Take(1, keys, std::nullopt);  // CR LF from a DOS-style script is one Enter
    return true;
  }
  Take(1, keys, BiosKeyOfCharacter(ch));
  return true;
}

bool KeyDecoder::DecodeEscape(bool settled, KeyBuffer& keys) {
  if (raw_.size() < 2) {
    if (!settled) return false;
    Take(1, keys, BiosKey{uint8_t(kEsc), 0});
    return true;
  }
  bool csi = raw_[1] == '[';
  if (!csi && raw_[1] != 'O') {
    Take(1, keys, BiosKey{uint8_t(kEsc), 0});
    return true;
  }
  size_t at = 2;
  // The Linux console's F1-F5: ESC [ [ A .. E.
  if (csi && at < raw_.size() && raw_[at] == '[') ++at;
  while (at < raw_.size() && ParameterByte(uint8_t(raw_[at]))) ++at;
  if (csi) {
    // rxvt ends a key's number with "$" (Shift), which is otherwise an
    // intermediate byte: after digits alone it ends the sequence.
    bool digits = at > 2 && std::all_of(raw_.begin() + 2, raw_.begin() + long(at),
                                        [](char ch) { return ch >= '0' && ch <= '9'; });
    if (digits && at < raw_.size() && raw_[at] == '$') {
      Take(at + 1, keys, BiosKeyOfAnsiSequence(std::string_view(raw_).substr(1, at)));
      return true;
    }
    while (at < raw_.size() && IntermediateByte(uint8_t(raw_[at]))) ++at;
  }
  if (at >= raw_.size()) {
    if (!settled) return false;
    Take(at, keys, std::nullopt);  // cut off: dropped, never the Escape key
    return true;
  }
  if (!FinalByte(uint8_t(raw_[at]))) {
    Take(at, keys, std::nullopt);  // broken: dropped up to the byte that broke it
    return true;
  }
  Take(at + 1, keys, BiosKeyOfAnsiSequence(std::string_view(raw_).substr(1, at)));
  return true;
}

bool KeyDecoder::DecodeUtf8(bool settled, KeyBuffer& keys) {
  const Utf8Front front = DecodeUtf8Front(raw_);
  // The rest of the character may still be on its way while every byte so
  // far fits it.
  const bool fitting = std::all_of(raw_.begin() + 1, raw_.end(),
                                   [](char byte) { return (uint8_t(byte) & 0xC0) == 0x80; });
  if (front.CutOff && fitting && !settled) return false;
  // A stray, cut-off or broken byte of no character is dropped (its
  // continuation bytes follow it one at a time), and so is a character that
  // code page 437 lacks.
  Take(front.Length, keys, front.Valid ? BiosKeyOfCharacter(front.Ch) : std::nullopt);
  return true;
}

std::string DecodeKeys(std::string_view bytes) {
  KeyDecoder decoder;
  decoder.Add(bytes);
  KeyBuffer keys;
  while (decoder.HasBytes()) decoder.DecodeOne(true, keys);
  std::string read;
  while (!keys.Empty()) read += char(keys.Take());
  return read;
}

// Makes sure a key is decoded, waiting for input when `blocking`. False when
// there is none: not yet (not blocking), or never (the input has ended).
bool DecodingKeyboard::Decode(bool blocking) {
  for (;;) {
    if (!keys_.Empty()) {
      if (keys_.HalfRead() || Deliverable()) return true;
      keys_.DropTypedAhead();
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
  keys_.MarkWaitedFor();
}

uint8_t DecodingKeyboard::ReadByte() {
  if (!Decode(true)) throw InputEnded();
  return keys_.Take();
}
