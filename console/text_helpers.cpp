/*
 * Shapes, cuts and parses short texts. NumToText hands its decimal form to PadText, which does
 * both the padding and the cutting. No state is kept between calls; CentreLine writes through the
 * caller's TextWriter, and FileExists asks the file layer for matching entries.
 */
#include "console/text_helpers.h"

#include <array>

#include "console/platform/dos_files.h"
#include "console/text_file.h"

// The width is first held to 0 to 255, so a negative one gives an empty text. A side other than L
// or R adds no padding, yet the cut still applies: "-1234" at width 3 becomes "-12".
std::string PadText(std::string_view text, int width, char pad, char side) {
  std::string s(text.substr(0, kMaxText));
  width = std::max(0, std::min(width, int(kMaxText)));
  if (int(s.size()) < width) {
    size_t missing = size_t(width) - s.size();
    if (side == 'R' || side == 'r') {
      s.append(missing, pad);
    } else if (side == 'L' || side == 'l') {
      s.insert(0, missing, pad);
    }
  }
  if (int(s.size()) > width) s.resize(size_t(width));
  return s;
}

std::string NumToText(int32_t n, int width, char pad, char side) {
  return PadText(std::to_string(n), width, pad, side);
}

std::string TwoDigits(uint16_t n) {
  return n < 10 ? "0" + std::to_string(n) : std::to_string(n);
}

std::string StripCodes(std::string_view text) {
  std::string out;
  // A code cut short at the end moves i past the text, which ends the loop: "ab|1" gives "ab".
  for (size_t i = 0; i < text.size();) {
    if (text[i] == '|') {
      i += 3;
    } else if (text[i] == '^') {
      i += 2;
    } else {
      out += text[i++];
    }
  }
  return out;
}

void CentreLine(TextWriter& file, std::string_view text) {
  // Cutting first keeps the unsigned 40 - size / 2 from wrapping below zero; 11 characters get 35
  // blanks.
  text = text.substr(0, 80);
  file.WriteLine(std::string(40 - text.size() / 2, ' ') + std::string(text));
}

std::string StripTrailingBackslash(std::string_view path) {
  // Only one backslash goes, so "C:\" becomes "C:".
  if (!path.empty() && path.back() == '\\') path.remove_suffix(1);
  return std::string(path);
}

std::string AddTrailingBackslash(std::string_view path) {
  std::string s(path);
  if (s.empty() || s.back() != '\\') s += '\\';
  return CutText(s);
}

bool FileExists(std::string_view nameOrPattern) {
  return !FindFiles(nameOrPattern, FileAttr::kArchive).empty();
}

std::optional<int32_t> ParseInteger(std::string_view text, int32_t min, int32_t max) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // Catches an empty text, blanks alone and a sign with no digit after it.
  if (i == text.size()) return std::nullopt;
  int64_t value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
    // Stops long before int64_t could overflow. 2147483648 still passes here, because with a minus
    // sign it is INT32_MIN; without one the max test refuses it.
    if (value > int64_t(INT32_MAX) + 1) return std::nullopt;
  }
  if (negative) value = -value;
  if (value < min || value > max) return std::nullopt;
  return int32_t(value);
}

std::string UpperCase(std::string_view text) {
  std::string s(text);
  for (char& ch : s) {
    if (ch >= 'a' && ch <= 'z') ch = char(ch - 32);
  }
  return s;
}

std::string CutText(std::string_view text, size_t max) {
  return std::string(text.substr(0, max));
}

std::string_view DayName(int dayOfWeek) {
  static constexpr std::array<std::string_view, 7> kDays = {"Sun", "Mon", "Tue", "Wed",
                                                            "Thu", "Fri", "Sat"};
  // The remainder keeps the index inside the table: 7 gives "Sun" again.
  return kDays[size_t(dayOfWeek) % 7];
}

std::string_view MonthName(int month) {
  static constexpr std::array<std::string_view, 12> kMonths = {
      "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  return kMonths[size_t(month - 1) % 12];
}
