// Terminal keys as the BIOS keyboard buffer delivered them. The programs were
// written against INT 16h: a CP437 character, or 0 and a scan code for the
// cursor block, the paging keys and the function keys.
//
// Terminals do not agree on what those keys send. The VT220 family sends
// ESC [ 1 ~ and ESC [ 4 ~ for its Find and Select keys where a PC has Home
// and End, and curses then reports KEY_FIND and KEY_SELECT; the keypad in
// application mode gives KEY_A1 .. KEY_C3 or ESC O x; the Linux console sends
// ESC [ [ A .. E for F1-F5, xterm ESC O P .. S for F1-F4, rxvt ESC [ 11 ~ and
// up. F11 and F12 are left out: the PC BIOS before the enhanced keyboard had
// no code for them, and the programs never asked. Modifiers on a cursor key
// (ESC [ 1 ; 5 C for Ctrl-Right) are ignored: the plain key is meant.

#include <algorithm>
#include <utility>

#include "console/platform/cp437.h"
#include "console/platform/keyboard.h"

// Without its pseudo-function macros: "clear" and "erase" stay string methods.
#define NCURSES_NOMACROS
#include <ncurses.h>

namespace {

constexpr BiosKey kEnter{13, 0}, kBackspace{8, 0};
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

// curses key code            BIOS key
constexpr std::pair<int, BiosKey> kCursesKeys[] = {
    {KEY_UP,    kUp},         {KEY_DOWN,  kDown},       {KEY_LEFT,  kLeft},  {KEY_RIGHT, kRight},
    {KEY_HOME,  kHome},       {KEY_END,   kEnd},        {KEY_PPAGE, kPgUp},  {KEY_NPAGE, kPgDn},
    {KEY_IC,    kIns},        {KEY_DC,    kDel},        {KEY_BTAB,  kShiftTab},
    {KEY_FIND,  kHome},       {KEY_SELECT, kEnd},       // the VT220's names for Home and End
    {KEY_A1,    kHome},       {KEY_A3,    kPgUp},       {KEY_C1,    kEnd},   {KEY_C3,    kPgDn},
    {KEY_F(1),  F(1)},        {KEY_F(2),  F(2)},        {KEY_F(3),  F(3)},   {KEY_F(4),  F(4)},
    {KEY_F(5),  F(5)},        {KEY_F(6),  F(6)},        {KEY_F(7),  F(7)},   {KEY_F(8),  F(8)},
    {KEY_F(9),  F(9)},        {KEY_F(10), F(10)},
    {KEY_ENTER, kEnter},      {KEY_BACKSPACE, kBackspace},
};

// ESC O x (SS3): xterm's cursor keys in application mode, F1-F4, keypad Enter
constexpr std::pair<char, BiosKey> kSs3Keys[] = {
    {'A', kUp},   {'B', kDown},  {'C', kRight},  {'D', kLeft},  {'H', kHome},  {'F', kEnd},
    {'P', F(1)},  {'Q', F(2)},   {'R', F(3)},    {'S', F(4)},   {'M', kEnter},
};

// ESC [ parameters x: the parameters (modifiers) are ignored
constexpr std::pair<char, BiosKey> kCsiKeys[] = {
    {'A', kUp},   {'B', kDown},  {'C', kRight},  {'D', kLeft},  {'H', kHome},  {'F', kEnd},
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

bool AllParameters(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char ch) { return (ch >= '0' && ch <= '9') || ch == ';'; });
}

}  // namespace

std::optional<BiosKey> BiosKeyOfCursesKey(int key) {
  return Find(kCursesKeys, key);
}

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
  if (sequence.size() == 2 && sequence[0] == 'O') return Find(kSs3Keys, sequence[1]);
  if (sequence.size() == 3 && sequence.starts_with("[[")) {
    return Find(kLinuxConsoleKeys, sequence[2]);
  }
  if (sequence.size() < 2 || sequence[0] != '[') return std::nullopt;
  char final = sequence.back();
  std::string_view parameters = sequence.substr(1, sequence.size() - 2);
  if (!AllParameters(parameters)) return std::nullopt;
  if (final != '~') return Find(kCsiKeys, final);
  int number = 0;
  for (char ch : parameters.substr(0, parameters.find(';'))) {
    if (number > 99) return std::nullopt;  // no key has a number that long
    number = number * 10 + (ch - '0');
  }
  return Find(kTildeKeys, number);
}
