#include "support/fuzz_reference.h"

#include <algorithm>
#include <charconv>
#include <regex>

namespace {

struct SignedDigits {
  bool Negative = false;
  std::string_view Digits;
};

// Splits off the leading blanks and one sign; nothing when no digits follow.
std::optional<SignedDigits> SplitSign(std::string_view text, std::string_view prefix) {
  const size_t start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) return std::nullopt;
  text.remove_prefix(start);
  SignedDigits split;
  if (text.front() == '-' || text.front() == '+') {
    split.Negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (!prefix.empty()) {
    if (!text.starts_with(prefix)) return std::nullopt;
    text.remove_prefix(prefix.size());
  }
  if (text.empty()) return std::nullopt;
  split.Digits = text;
  return split;
}

// The magnitude of a run of digits of the base, or nothing when a character
// is no such digit. More than ten digits (past every bound checked here)
// read as 2^40.
std::optional<int64_t> Magnitude(std::string_view digits, int base) {
  const std::string_view alphabet =
      base == 16 ? std::string_view("0123456789abcdefABCDEF") : std::string_view("0123456789");
  if (digits.find_first_not_of(alphabet) != std::string_view::npos) return std::nullopt;
  const size_t nonZero = digits.find_first_not_of('0');
  if (nonZero == std::string_view::npos) return 0;
  digits.remove_prefix(nonZero);
  constexpr int64_t kHuge = int64_t(1) << 40;
  if (digits.size() > 10) return kHuge;
  uint64_t value = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
  return std::min<int64_t>(int64_t(value), kHuge);
}

}  // namespace

std::optional<int64_t> ReferenceInteger(std::string_view text, int64_t min, int64_t max) {
  std::optional<SignedDigits> split = SplitSign(text, "");
  if (!split) return std::nullopt;
  std::optional<int64_t> magnitude = Magnitude(split->Digits, 10);
  if (!magnitude) return std::nullopt;
  const int64_t value = split->Negative ? -*magnitude : *magnitude;
  if (value < min || value > max) return std::nullopt;
  return value;
}

std::optional<int64_t> ReferenceAddressPart(std::string_view text) {
  const bool hex = [&] {
    std::optional<SignedDigits> split = SplitSign(text, "");
    return split && split->Digits.starts_with('$');
  }();
  std::optional<SignedDigits> split = SplitSign(text, hex ? "$" : "");
  if (!split) return std::nullopt;
  std::optional<int64_t> magnitude = Magnitude(split->Digits, hex ? 16 : 10);
  if (!magnitude || *magnitude > 65535) return std::nullopt;
  if (split->Negative && *magnitude != 0) return std::nullopt;
  return *magnitude;
}

std::string ReferenceStripCodes(std::string_view text) {
  // A code is its lead character and what follows of its length; the search
  // for the next code starts after the last one removed.
  static const std::regex kCode(R"(\|[\s\S]{0,2}|\^[\s\S]?)");
  std::string out;
  std::regex_replace(std::back_inserter(out), text.begin(), text.end(), kCode, "");
  return out;
}
