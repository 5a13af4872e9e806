/*
 * Turns a typed zone:net/node.point address into four 16-bit numbers while keeping the parts as
 * typed. ParseNetAddress goes through the characters once, collects a part until its separator
 * arrives and has ReadAddressNumber judge it. The first bad part ends the parse with only Error
 * filled in, so a caller must look at Error before using the address. TypedAddressText joins the
 * typed parts, not the numbers, so a zone typed as "$10" stays "$10" although its value is 16.
 */
#include "posting/net_address.h"

#include <array>

namespace {

// Gives -1 for a character that is no digit in the base: "A" is worth 10, which base 16 accepts
// and base 10 turns down.
int DigitValue(char c, int base) {
  int value = -1;
  if (c >= '0' && c <= '9') value = c - '0';
  if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
  if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
  return value < base ? value : -1;
}

// The stages in the order a typed address completes them, with the
// character that ends each one and the message for a part that is no number.
enum Stage { kZone, kNet, kNode, kPoint, kStages };
constexpr std::array<char, kStages> kStageEnd = {':', '/', '.', ' '};
constexpr std::array<std::string_view, kStages> kStageError = {"Zone Messed", "Net Messed",
                                                               "Node Messed", "Point Messed"};

}  // namespace

std::optional<uint16_t> ReadAddressNumber(std::string_view text) {
  size_t at = text.find_first_not_of(' ');
  if (at == std::string_view::npos) return std::nullopt;
  bool negative = false;
  if (text[at] == '+' || text[at] == '-') negative = text[at++] == '-';
  int base = 10;
  if (at < text.size() && text[at] == '$') base = 16, ++at;
  // A sign or "$" with nothing after it is no number.
  if (at == text.size()) return std::nullopt;
  int32_t value = 0;
  for (; at < text.size(); ++at) {
    int digit = DigitValue(text[at], base);
    if (digit < 0) return std::nullopt;
    value = value * base + digit;
    // Tested after each digit, so value is at most 65535 * 16 + 15 = 1048575 before the test and
    // cannot overflow 32 bits.
    if (value > 65535) return std::nullopt;
  }
  // "-0" passes as 0; other negative numbers are refused.
  if (negative && value != 0) return std::nullopt;
  return uint16_t(value);
}

ParsedNetAddress ParseNetAddress(std::string_view typed) {
  std::string text(typed);
  if (text.find('.') == std::string::npos) text += ".0";
  // The blank is what completes the point stage: "1:2/3" is read as "1:2/3.0 ".
  text += ' ';

  std::array<std::string, kStages> parts;
  std::array<uint16_t, kStages> values{};
  int stage = kZone;  // the first stage not yet completed
  for (char c : text) {
    if (stage == kStages) break;  // the rest of the text after the point is ignored
    if (c != kStageEnd[size_t(stage)]) {
      parts[size_t(stage)] += c;
      continue;
    }
    std::optional<uint16_t> value = ReadAddressNumber(parts[size_t(stage)]);
    if (!value) {
      ParsedNetAddress refused;
      refused.Error = kStageError[size_t(stage)];
      return refused;
    }
    values[size_t(stage)] = *value;
    ++stage;
  }

  ParsedNetAddress parsed;
  parsed.Address = {values[kZone], values[kNet], values[kNode], values[kPoint]};
  std::array<std::string*, kStages> texts = {&parsed.Zone, &parsed.Net, &parsed.Node,
                                             &parsed.Point};
  // Only completed stages replace the "0" defaults. "1:2" completes the zone alone and gives
  // 1:0/0.0.
  for (int s = 0; s < stage; ++s) *texts[size_t(s)] = parts[size_t(s)];
  return parsed;
}

std::string TypedAddressText(const ParsedNetAddress& parsed) {
  return parsed.Zone + ":" + parsed.Net + "/" + parsed.Node + "." + parsed.Point;
}
