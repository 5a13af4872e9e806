// Terminal keys as the BIOS keyboard buffer delivered them. The programs were
// written against INT 16h: a CP437 character, or 0 and a scan code for the
// cursor block, the paging keys and the function keys.
//
// Terminals do not agree on what those keys send, and TERM often does not
// say it, so every form below is known whatever TERM is:
//
//   key     xterm, tmux, screen      PuTTY, Linux console  rxvt-unicode
//   Up      ESC [ A  or  ESC O A     ESC [ A  or  ESC O A  ESC [ A, ESC [ a, ESC O a
//   Home    ESC [ H  or  ESC O H     ESC [ 1 ~             ESC [ 7 ~
//   End     ESC [ F  or  ESC O F     ESC [ 4 ~             ESC [ 8 ~
//   PgUp    ESC [ 5 ~ (and Ins 2, Del 3, PgDn 6, in every one of them)
//   F1-F4   ESC O P .. S             ESC [ 11 ~ .. 14 ~    ESC [ 11 ~ .. 14 ~
//                                    (Linux: ESC [ [ A .. E for F1-F5)
//   F5-F10  ESC [ 15 ~, 17 ~ .. 21 ~ in all of them
//
// tmux and screen send ESC [ 1 ~ and ESC [ 4 ~ for Home and End whatever
// TERM says. A modifier is ignored, the plain key is meant: xterm's
// ESC [ 1 ; 5 H (Ctrl-Home), ESC [ 5 ; 2 ~, ESC [ 1 ; 2 P, ESC O 2 P;
// rxvt's ESC [ 7 ^, ESC [ 7 $, ESC [ 7 @ and its lower-case arrows.
// F11 and F12 are left out: the PC BIOS before the enhanced keyboard had no
// code for them, and the programs never asked. The keypad in application
// mode (ESC O p .. y) gives its digits and signs.

#include <algorithm>
#include <utility>

#include "console/platform/cp437.h"
#include "console/platform/keyboard.h"

namespace {

constexpr BiosKey kEnter{13, 0}, kBackspace{8, 0};
constexpr BiosKey Ch(char ch) {
  return BiosKey{uint8_t(ch), 0};
}
// F1 is scan code 59, F10 is 68.
constexpr BiosKey F(int n) {
  return BiosKey::Extended(uint8_t(58 + n));
}
// clang-format off
constexpr BiosKey kHome  = BiosKey::Extended(71), kUp    = BiosKey::Extended(72),
                  kPgUp  = BiosKey::Extended(73), kLeft  = BiosKey::Extended(75),
                  kRight = BiosKey::Extended(77), kEnd   = BiosKey::Extended(79),
                  kDown  = BiosKey::Extended(80), kPgDn  = BiosKey::Extended(81),
                  kIns   = BiosKey::Extended(82), kDel   = BiosKey::Extended(83),
                  kShiftTab = BiosKey::Extended(15);

// ESC O x (SS3): the cursor keys in application mode, F1-F4, rxvt's
// Ctrl-arrows, the keypad in application mode
constexpr std::pair<char, BiosKey> kSs3Keys[] = {
    {'A', kUp},   {'B', kDown},  {'C', kRight},  {'D', kLeft},  {'H', kHome},  {'F', kEnd},
    {'a', kUp},   {'b', kDown},  {'c', kRight},  {'d', kLeft},
    {'P', F(1)},  {'Q', F(2)},   {'R', F(3)},    {'S', F(4)},   {'M', kEnter},
    {'p', Ch('0')}, {'q', Ch('1')}, {'r', Ch('2')}, {'s', Ch('3')}, {'t', Ch('4')},
    {'u', Ch('5')}, {'v', Ch('6')}, {'w', Ch('7')}, {'x', Ch('8')}, {'y', Ch('9')},
    {'n', Ch('.')}, {'k', Ch('+')}, {'m', Ch('-')}, {'j', Ch('*')}, {'o', Ch('/')},
    {'l', Ch(',')}, {'X', Ch('=')},
};

// ESC [ parameters x: the parameters (modifiers) are ignored
constexpr std::pair<char, BiosKey> kCsiKeys[] = {
    {'A', kUp},   {'B', kDown},  {'C', kRight},  {'D', kLeft},  {'H', kHome},  {'F', kEnd},
    {'a', kUp},   {'b', kDown},  {'c', kRight},  {'d', kLeft},  // rxvt's Shift-arrows
    {'P', F(1)},  {'Q', F(2)},   {'R', F(3)},    {'S', F(4)},   // xterm's F1-F4 with a modifier
    {'Z', kShiftTab},
};

// ESC [ n ~ (VT220, rxvt, the Linux console)
constexpr std::pair<int, BiosKey> kTildeKeys[] = {
    {1,  kHome},  {2,  kIns},   {3,  kDel},   {4,  kEnd},   {5,  kPgUp},  {6,  kPgDn},
    {7,  kHome},  {8,  kEnd},   // rxvt
    {11, F(1)},   {12, F(2)},   {13, F(3)},   {14, F(4)},   {15, F(5)},
    {17, F(6)},   {18, F(7)},   {19, F(8)},   {20, F(9)},   {21, F(10)},
};

// ESC [ [ x: the Linux console's F1-F5
constexpr std::pair<char, BiosKey> kLinuxConsoleKeys[] = {
    {'A', F(1)},  {'B', F(2)},   {'C', F(3)},    {'D', F(4)},   {'E', F(5)},
};
// clang-format on

template <typename Key, size_t N>
std::optional<BiosKey> Find(const std::pair<Key, BiosKey> (&table)[N], Key key) {
  auto it = std::find_if(std::begin(table), std::end(table),
                         [key](const auto& entry) { return entry.first == key; });
  if (it == std::end(table)) return std::nullopt;
  return it->second;
}

// Numbers and their separators; a private marker ("?", "<") or an
// intermediate byte makes the sequence one of no key.
bool AllParameters(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char ch) { return (ch >= '0' && ch <= '9') || ch == ';' || ch == ':'; });
}

}  // namespace

std::optional<BiosKey> BiosKeyOfCharacter(char32_t ch) {
  switch (ch) {
    case 0:  // the BIOS has no key that gives a lone NUL
      return std::nullopt;
    case '\r':
    case '\n':
      return kEnter;
    case 0x08:  // ^H from some terminals, DEL from most
    case 0x7F:
      return kBackspace;
    default:
      break;
  }
  if (ch < 0x7F) return BiosKey{uint8_t(ch), 0};  // controls (Tab, Esc, Ctrl-Y) as they are
  if (auto code = UnicodeToCp437(ch)) return BiosKey{*code, 0};
  return std::nullopt;
}

std::optional<BiosKey> BiosKeyOfAnsiSequence(std::string_view sequence) {
  if (sequence.size() >= 2 && sequence[0] == 'O') {
    if (!AllParameters(sequence.substr(1, sequence.size() - 2))) return std::nullopt;
    return Find(kSs3Keys, sequence.back());
  }
  if (sequence.size() == 3 && sequence.starts_with("[[")) {
    return Find(kLinuxConsoleKeys, sequence[2]);
  }
  if (sequence.size() < 2 || sequence[0] != '[') return std::nullopt;
  char final = sequence.back();
  std::string_view parameters = sequence.substr(1, sequence.size() - 2);
  if (!AllParameters(parameters)) return std::nullopt;
  // "~" ends the VT220's numbered keys; rxvt ends them with "^" (Ctrl),
  // "$" (Shift) or "@" (both).
  if (final != '~' && final != '^' && final != '$' && final != '@') return Find(kCsiKeys, final);
  int number = 0;
  for (char ch : parameters.substr(0, parameters.find_first_of(";:"))) {
    if (number > 99) return std::nullopt;  // no key has a number that long
    number = number * 10 + (ch - '0');
  }
  return Find(kTildeKeys, number);
}
