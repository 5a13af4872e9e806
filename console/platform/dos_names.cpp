// DOS names on every host: case, the code page, wildcards and order.
#include "console/platform/dos_names.h"

#include "console/platform/cp437.h"

namespace {

// One half of an 8.3 name. DOS padded each half with blanks and compared
// them position by position: "?" matches any character or the padding, so
// "FOO?" matches "FOO"; "*" turns the rest of its half into "?", so "A*B"
// means "A*".
bool MatchHalf(std::string_view pattern, std::string_view name) {
  size_t at = 0;
  for (char p : pattern) {
    if (p == '*') return true;
    if (p == '?') {
      if (at < name.size()) ++at;
      continue;
    }
    if (at >= name.size() || FoldCp437(uint8_t(p)) != FoldCp437(uint8_t(name[at]))) return false;
    ++at;
  }
  return at == name.size();
}

// Name and extension split at the last dot; a name without a dot has an
// empty extension, so "*.*" matches it and "*" matches only such names.
std::pair<std::string_view, std::string_view> SplitExtension(std::string_view name) {
  size_t dot = name.find_last_of('.');
  if (dot == std::string_view::npos) return {name, ""};
  return {name.substr(0, dot), name.substr(dot + 1)};
}

bool IsDigit(char ch) {
  return ch >= '0' && ch <= '9';
}

}  // namespace

uint8_t FoldCp437(uint8_t ch) {
  if (ch >= 'a' && ch <= 'z') return uint8_t(ch - 'a' + 'A');
  switch (ch) {
    case 0x81:
      return 0x9A;  // ü Ü
    case 0x82:
      return 0x90;  // é É
    case 0x84:
      return 0x8E;  // ä Ä
    case 0x86:
      return 0x8F;  // å Å
    case 0x87:
      return 0x80;  // ç Ç
    case 0x91:
      return 0x92;  // æ Æ
    case 0x94:
      return 0x99;  // ö Ö
    case 0xA4:
      return 0xA5;  // ñ Ñ
    default:
      return ch;
  }
}

std::optional<std::string> HostNameToDos(std::string_view hostName) {
  if (PrintableAscii(hostName)) return std::string(hostName);
  std::string dos = Utf8ToCp437(hostName);
  if (Cp437ToUtf8(dos) != hostName) return std::nullopt;
  return dos;
}

bool MatchesDosPattern(std::string_view pattern, std::string_view name) {
  auto [patternBase, patternExt] = SplitExtension(pattern);
  auto [nameBase, nameExt] = SplitExtension(name);
  return MatchHalf(patternBase, nameBase) && MatchHalf(patternExt, nameExt);
}

namespace {

// The run of digits that starts at `at`, without its leading zeros (a lone 0
// kept), so that runs of one value compare equal; `at` moves past the run.
std::string_view NumberAt(std::string_view text, size_t& at) {
  size_t end = at;
  while (end < text.size() && IsDigit(text[end])) ++end;
  size_t start = at;
  while (start + 1 < end && text[start] == '0') ++start;
  at = end;
  return text.substr(start, end - start);
}

}  // namespace

// Names without case, runs of digits by their value: 2.MSG before 10.MSG.
// Names that still tie (case, leading zeros) fall back to their bytes.
bool DosOrder(const std::string& a, const std::string& b) {
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (IsDigit(a[i]) && IsDigit(b[j])) {
      const std::string_view runA = NumberAt(a, i), runB = NumberAt(b, j);
      if (runA.size() != runB.size()) return runA.size() < runB.size();
      if (runA != runB) return runA < runB;
      continue;
    }
    uint8_t ca = FoldCp437(uint8_t(a[i])), cb = FoldCp437(uint8_t(b[j]));
    if (ca != cb) return ca < cb;
    ++i;
    ++j;
  }
  if ((i < a.size()) != (j < b.size())) return j < b.size();
  return a < b;
}

std::string DosUpperCase(std::string_view name) {
  std::string upper(name);
  for (char& ch : upper) ch = char(FoldCp437(uint8_t(ch)));
  return upper;
}

bool SameDosName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (FoldCp437(uint8_t(a[i])) != FoldCp437(uint8_t(b[i]))) return false;
  }
  return true;
}

bool IsDeviceName(std::string_view name) {
  while (!name.empty() && (name.back() == '.' || name.back() == ' ')) name.remove_suffix(1);
  name = name.substr(0, name.find('.'));
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  for (std::string_view device : {"CON", "PRN", "AUX", "NUL"}) {
    if (SameDosName(name, device)) return true;
  }
  if (name.size() != 4 || name[3] < '1' || name[3] > '9') return false;
  return SameDosName(name.substr(0, 3), "COM") || SameDosName(name.substr(0, 3), "LPT");
}

FileFault NameFault(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return FileFault::BadName;
  if (IsDeviceName(name)) return FileFault::DeviceName;
  if (name.back() == '.' || name.back() == ' ') return FileFault::BadName;
  return FileFault::None;
}
