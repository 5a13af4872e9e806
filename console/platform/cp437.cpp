/*
 * Translates between code page 437 bytes and Unicode, and spells such bytes as UTF-8 or plain
 * ASCII. The glyph table kCp437 serves the way out, and ReverseTable, derived from it, the way
 * back. Utf8ToCp437 takes its input apart with DecodeUtf8Front and looks up what is not ASCII with
 * UnicodeToCp437. An OutputCharset is filled with a spelling for each of the 256 codes, so that
 * Spell only has to join ready strings.
 */
#include "console/platform/cp437.h"

#include <array>
#include <unordered_map>

namespace {

// Code page 437 as the PC screen shows it: the glyphs of the control range,
// then ASCII, then the upper half.
constexpr std::array<char32_t, 256> kCp437 = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  // 00
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  // 08
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  // 10
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  // 18
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,  // 20
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,  // 28
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,  // 30
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,  // 38
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,  // 40
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,  // 48
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,  // 50
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,  // 58
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,  // 60
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,  // 68
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,  // 70
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,  // 78
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D8
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // E8
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // F8
};

const std::unordered_map<char32_t, uint8_t>& ReverseTable() {
  // Built on the first call and never deleted, so lookups still work while static objects are
  // being destroyed at exit.
  static const auto* table = [] {
    auto* map = new std::unordered_map<char32_t, uint8_t>;
    // Downwards, so that where two codes share a glyph the lower one wins
    // (the NUL cell shows a blank, but a typed blank is 20h).
    for (int code = 255; code >= 1; --code) (*map)[kCp437[code]] = uint8_t(code);
    return map;
  }();
  return *table;
}

void AppendUtf8(std::string& out, char32_t ch) {
  if (ch < 0x80) {
    out += char(ch);
  } else if (ch < 0x800) {
    out += char(0xC0 | ch >> 6);
    out += char(0x80 | (ch & 0x3F));
  } else {
    // Three bytes are enough because no entry of kCp437 goes beyond FFFF. For example, 2588
    // becomes E2 96 88.
    out += char(0xE0 | ch >> 12);
    out += char(0x80 | (ch >> 6 & 0x3F));
    out += char(0x80 | (ch & 0x3F));
  }
}

}  // namespace

bool PrintableAscii(std::string_view text) {
  for (unsigned char ch : text) {
    if (ch < 0x20 || ch > 0x7E) return false;
  }
  return true;
}

char32_t Cp437ToUnicode(uint8_t code) {
  return kCp437[code];
}

std::optional<uint8_t> UnicodeToCp437(char32_t ch) {
  // A present value of 0, not an empty result; the reverse table has no entry for character 0.
  if (ch == 0) return 0;
  if (ch < 0x80 && ch >= 0x20 && ch != 0x7F) return uint8_t(ch);
  // Characters 01-1F and 7F are not found here, since the table holds the pictures of those codes:
  // 263A gives 1, but character 1 gives nothing.
  const auto& table = ReverseTable();
  if (auto it = table.find(ch); it != table.end()) return it->second;
  return std::nullopt;
}

std::string Cp437ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (unsigned char code : text) AppendUtf8(out, kCp437[code]);
  return out;
}

Utf8Front DecodeUtf8Front(std::string_view text) {
  Utf8Front front;
  if (text.empty()) return front;
  const uint8_t lead = uint8_t(text[0]);
  if (lead < 0x80) {
    front.Ch = lead;
    front.Valid = true;
    return front;
  }
  // C0 and C1 could only start overlong spellings of ASCII, and leads from F5 up would pass
  // 10FFFF, so they count as no lead.
  const size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                        : lead >= 0xE0 && lead <= 0xEF ? 3
                        : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                       : 0;
  if (length == 0) return front;  // a stray continuation byte or no lead at all
  // Decided from the length the lead byte announces, before any continuation byte is looked at.
  if (text.size() < length) {
    front.CutOff = true;
    return front;
  }
  // The mask keeps the lead's payload bits: 1F, 0F or 07 for lengths 2, 3 and 4. E2 96 88 starts
  // as 2, becomes 96h and then 2588h.
  char32_t ch = lead & (0x7F >> length);
  for (size_t k = 1; k < length; ++k) {
    const uint8_t next = uint8_t(text[k]);
    if ((next & 0xC0) != 0x80) return front;
    ch = ch << 6 | (next & 0x3F);
  }
  front.Ch = ch;
  front.Length = length;
  front.Valid = true;
  return front;
}

std::string Utf8ToCp437(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    const Utf8Front front = DecodeUtf8Front(text.substr(i));
    // ASCII and failed decodes leave Length at its default in Utf8Front, which must not be 0 or
    // this loop would never advance.
    i += front.Length;
    if (!front.Valid) continue;  // dropped
    // Control characters such as a line feed pass through here unchanged; UnicodeToCp437 would
    // find no code for them and they would be lost. Other characters without a code are left out.
    if (front.Ch < 0x80) {
      out += char(front.Ch);
    } else if (auto code = UnicodeToCp437(front.Ch)) {
      out += char(*code);
    }
  }
  return out;
}

// Gives exactly one character for any code, so text spelled in ASCII keeps its column positions.
char AsciiStandIn(uint8_t code) {
  if (code >= 0x20 && code < 0x7F) return char(code);
  // The accented letters of 80h-A5h as their plain letters, so names stay readable.
  static constexpr char kLetters[] = "CueaaaaceeeiiiAAEaAooouuyOUcLYPfaiounN";
  // The string has one letter for each of the 38 codes in order: 82h is index 2, an e.
  if (code >= 0x80 && code <= 0xA5) return kLetters[code - 0x80];
  switch (code) {
    case 0xB3:  // │ ║
    case 0xBA:
      return '|';
    case 0xC4:  // ─
      return '-';
    case 0xCD:  // ═
      return '=';
    case 0xB0:  // ░ the empty part of edit fields and progress bars
      return '.';
    case 0xB1:  // ▒ the backdrop
      return ':';
    case 0xB2:  // ▓
      return '%';
    case 0xDB:  // █ the filled part of progress bars
    case 0xDC:
    case 0xDD:
    case 0xDE:
    case 0xDF:
      return '#';
    case 0xFE:  // ■ a tag, a mark
      return '*';
    case 0x07:  // • ∙ ·
    case 0xF9:
    case 0xFA:
      return '.';
    case 0x18:  // ↑ ↓ → ← ▲ ▼ ► ◄
    case 0x1E:
      return '^';
    case 0x19:
    case 0x1F:
      return 'v';
    case 0x1A:
    case 0x10:
      return '>';
    case 0x1B:
    case 0x11:
      return '<';
    case 0x00:
    case 0xFF:
      return ' ';
    default:
      break;
  }
  // Must come after the switch, because BA, C4 and CD lie inside this range and have their own
  // characters.
  if (code >= 0xB4 && code <= 0xDA) return '+';  // corners and joints of frames
  return '?';
}

OutputCharset OutputCharset::Utf8() {
  OutputCharset charset;
  for (int code = 0; code < 256; ++code) {
    // Control codes come out as their glyphs and code 0 as a blank, so no spelling contains a raw
    // control byte.
    charset.spelling_[size_t(code)] = Cp437ToUtf8(std::string(1, char(code)));
  }
  return charset;
}

OutputCharset OutputCharset::Ascii() {
  OutputCharset charset;
  for (int code = 0; code < 256; ++code) {
    charset.spelling_[size_t(code)] = std::string(1, AsciiStandIn(uint8_t(code)));
  }
  return charset;
}

// Bytes from 80h up pass, unlike in PrintableAscii, so UTF-8 text is accepted; empty input is too.
bool OutputCharset::PrintableBytes(std::string_view bytes) {
  for (unsigned char ch : bytes) {
    if (ch < 0x20 || ch == 0x7F) return false;
  }
  return true;
}

std::string OutputCharset::Spell(std::string_view cp437) const {
  std::string text;
  text.reserve(cp437.size());
  // The unsigned loop variable matters: as a signed char, codes from 80h up would give a negative
  // index.
  for (unsigned char ch : cp437) text += spelling_[ch];
  return text;
}
