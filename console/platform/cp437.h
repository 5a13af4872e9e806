// Code page 437 to Unicode and back. Every one of the 256 codes has a glyph,
// the control range included (1 is U+263A, 27 is U+2190, 127 is U+2302), so
// no byte of a BBS file ever reaches a terminal as a control character.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

char32_t Cp437ToUnicode(uint8_t code);
// The CP437 code of a Unicode character, or nothing when the code page lacks it.
std::optional<uint8_t> UnicodeToCp437(char32_t ch);
// CP437 bytes as UTF-8 text.
std::string Cp437ToUtf8(std::string_view text);
// UTF-8 text as CP437 bytes; characters the code page lacks are dropped,
// and so is every byte that starts no well-formed sequence.
std::string Utf8ToCp437(std::string_view text);

// The one UTF-8 decoder, for text and for typed keys alike: the sequence at
// the front of text. Leads C2h-F4h start sequences of 2 to 4 bytes.
struct Utf8Front {
  char32_t Ch = 0;
  size_t Length = 1;    // the bytes it takes: the sequence, or 1 for a byte of no character
  bool Valid = false;   // a whole, well-formed sequence
  bool CutOff = false;  // the text ends before the length its lead byte gives
};
Utf8Front DecodeUtf8Front(std::string_view text);
// True when every byte is printable ASCII (20h-7Eh), which both code pages
// spell alike, so a name needs no conversion either way.
bool PrintableAscii(std::string_view text);
// A plain ASCII stand-in for terminals that cannot show UTF-8: frames
// become + - = |, the light shade of fields and bars ".", the backdrop's
// shade ":", full blocks "#", a tag mark "*", arrows ^ v < >, accented
// letters their plain letters; anything else "?".
char AsciiStandIn(uint8_t code);

// The character set that text for a reader (the transcript of a headless
// run) is spelled in: each CP437 code as the bytes of that set, and never a
// control byte. Made once, when the platform starts.
class OutputCharset {
 public:
  // Every code as its UTF-8 glyph.
  static OutputCharset Utf8();
  // Every code as its ASCII stand-in, as a terminal without UTF-8 shows it.
  static OutputCharset Ascii();
  // Every code the encoder can spell as it spells it, the rest (and any
  // spelling that holds a control byte) as the ASCII stand-in. The encoder
  // gets the code's Unicode glyph and gives nothing when its set lacks it.
  template <typename Encoder>
  static OutputCharset Encoded(Encoder encode) {
    OutputCharset charset = Ascii();
    for (int code = 0; code < 256; ++code) {
      std::optional<std::string> bytes = encode(Cp437ToUnicode(uint8_t(code)));
      if (bytes && !bytes->empty() && PrintableBytes(*bytes))
        charset.spelling_[size_t(code)] = *bytes;
    }
    return charset;
  }

  std::string Spell(std::string_view cp437) const;

 private:
  static bool PrintableBytes(std::string_view bytes);
  std::array<std::string, 256> spelling_;
};
