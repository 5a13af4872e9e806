// The bytes real terminals send for each key, and the BIOS key each gives:
// one table for a terminal and for a script on standard input.
#include <gtest/gtest.h>

#include <string>

#include "console/platform/key_decoder.h"

namespace {

// Every byte the key buffer holds, read as the programs read them.
std::string Drained(KeyBuffer& keys) {
  // Take is called only while Empty is false, so the buffer is empty afterwards. Bytes are
  // appended as they are, and the zero that leads an extended key stays in the string.
  std::string bytes;
  while (!keys.Empty()) bytes += char(keys.Take());
  return bytes;
}

// An extended key reaches the programs as two bytes, a zero and then the scan code: Up, scan code
// 72, is 00h 48h.
std::string Ext(uint8_t scan) {
  // The braces choose the initializer-list constructor, which keeps the leading zero. A string
  // built from a C string would stop at that zero and come out empty.
  return std::string{'\0', char(scan)};
}
// These strings are made at run time, before main, and kCases copies them. They must stay above
// it, because objects in one file are initialized in the order they are defined. kNone is left
// empty: it stands for a sequence that gives no key.
const std::string kUp = Ext(72), kDown = Ext(80), kLeft = Ext(75), kRight = Ext(77),
                  kHome = Ext(71), kEnd = Ext(79), kPgUp = Ext(73), kPgDn = Ext(81), kIns = Ext(82),
                  kDel = Ext(83), kNone;
// F1 to F10 have consecutive scan codes, so n = 1 gives 59 and n = 10 gives 68. The sum holds for
// that range alone: 11 would give 69, which is not the code of F11.
std::string F(int n) {
  return Ext(uint8_t(58 + n));
}

// One key as one terminal sends it. The first two fields only label a failure; bytes goes into the
// decoder and want is compared with what comes out.
struct Case {
  const char* terminal;
  const char* key;
  std::string bytes;
  std::string want;  // BIOS bytes; empty: swallowed whole
};

// A row added here is run by two tests, once as whole input and once byte by byte. In xterm's
// modifier forms the number after the semicolon is the modifier, 2 for Shift and 5 for Ctrl. The
// expected key ignores it, so ESC [1;5H must give the same 00h 47h as ESC [H.
const Case kCases[] = {
    // xterm, normal cursor mode
    {"xterm", "Up", "\033[A", kUp},
    {"xterm", "Down", "\033[B", kDown},
    {"xterm", "Right", "\033[C", kRight},
    {"xterm", "Left", "\033[D", kLeft},
    {"xterm", "Home", "\033[H", kHome},
    {"xterm", "End", "\033[F", kEnd},
    {"xterm", "PgUp", "\033[5~", kPgUp},
    {"xterm", "PgDn", "\033[6~", kPgDn},
    {"xterm", "Ins", "\033[2~", kIns},
    {"xterm", "Del", "\033[3~", kDel},
    {"xterm", "F1", "\033OP", F(1)},
    {"xterm", "F2", "\033OQ", F(2)},
    {"xterm", "F3", "\033OR", F(3)},
    {"xterm", "F4", "\033OS", F(4)},
    {"xterm", "F5", "\033[15~", F(5)},
    {"xterm", "F6", "\033[17~", F(6)},
    {"xterm", "F7", "\033[18~", F(7)},
    {"xterm", "F8", "\033[19~", F(8)},
    {"xterm", "F9", "\033[20~", F(9)},
    {"xterm", "F10", "\033[21~", F(10)},
    // xterm, application cursor mode
    {"xterm app", "Up", "\033OA", kUp},
    {"xterm app", "Down", "\033OB", kDown},
    {"xterm app", "Right", "\033OC", kRight},
    {"xterm app", "Left", "\033OD", kLeft},
    {"xterm app", "Home", "\033OH", kHome},
    {"xterm app", "End", "\033OF", kEnd},
    {"xterm app", "keypad 7", "\033Ow", "7"},
    {"xterm app", "keypad Enter", "\033OM", "\r"},
    // xterm's modifier forms: the plain key
    {"xterm", "Ctrl-Home", "\033[1;5H", kHome},
    {"xterm", "Ctrl-End", "\033[1;5F", kEnd},
    {"xterm", "Shift-Up", "\033[1;2A", kUp},
    {"xterm", "Ctrl-Alt-Left", "\033[1;7D", kLeft},
    {"xterm", "Shift-PgUp", "\033[5;2~", kPgUp},
    {"xterm", "Ctrl-Del", "\033[3;5~", kDel},
    {"xterm", "Shift-Ins", "\033[2;2~", kIns},
    {"xterm", "Shift-F1", "\033[1;2P", F(1)},
    {"xterm", "Ctrl-F4", "\033[1;5S", F(4)},
    {"xterm", "Shift-F5", "\033[15;2~", F(5)},
    {"xterm", "Ctrl-F10", "\033[21;5~", F(10)},
    {"xterm (old)", "Shift-F1", "\033O2P", F(1)},
    {"xterm (kitty)", "Ctrl-Up", "\033[1;5:1A", kUp},
    // PuTTY's defaults (TERM=xterm)
    {"PuTTY", "Home", "\033[1~", kHome},
    {"PuTTY", "End", "\033[4~", kEnd},
    {"PuTTY", "PgUp", "\033[5~", kPgUp},
    {"PuTTY", "PgDn", "\033[6~", kPgDn},
    {"PuTTY", "Ins", "\033[2~", kIns},
    {"PuTTY", "Del", "\033[3~", kDel},
    {"PuTTY", "Up", "\033[A", kUp},
    {"PuTTY", "Ctrl-Up", "\033OA", kUp},
    {"PuTTY", "F1", "\033[11~", F(1)},
    {"PuTTY", "F2", "\033[12~", F(2)},
    {"PuTTY", "F3", "\033[13~", F(3)},
    {"PuTTY", "F4", "\033[14~", F(4)},
    {"PuTTY", "F5", "\033[15~", F(5)},
    {"PuTTY", "F10", "\033[21~", F(10)},
    // tmux with TERM=xterm-256color
    {"tmux", "Home", "\033[1~", kHome},
    {"tmux", "End", "\033[4~", kEnd},
    {"tmux", "Up", "\033OA", kUp},
    {"tmux", "Down", "\033[B", kDown},
    {"tmux", "PgDn", "\033[6~", kPgDn},
    {"tmux", "F1", "\033OP", F(1)},
    {"tmux", "F6", "\033[17~", F(6)},
    {"tmux", "Ctrl-Right", "\033[1;5C", kRight},
    {"tmux", "Ctrl-Home", "\033[1;5H", kHome},
    // rxvt-unicode
    {"rxvt", "Home", "\033[7~", kHome},
    {"rxvt", "End", "\033[8~", kEnd},
    {"rxvt", "Up", "\033[A", kUp},
    {"rxvt", "Shift-Up", "\033[a", kUp},
    {"rxvt", "Ctrl-Left", "\033Od", kLeft},
    {"rxvt", "Ctrl-Home", "\033[7^", kHome},
    {"rxvt", "Shift-End", "\033[8$", kEnd},
    {"rxvt", "Ctrl-Shift-PgUp", "\033[5@", kPgUp},
    {"rxvt", "Ctrl-Del", "\033[3^", kDel},
    {"rxvt", "F1", "\033[11~", F(1)},
    {"rxvt", "F4", "\033[14~", F(4)},
    {"rxvt", "F10", "\033[21~", F(10)},
    {"rxvt", "Ctrl-F10", "\033[21^", F(10)},
    // the Linux console
    {"linux", "Home", "\033[1~", kHome},
    {"linux", "End", "\033[4~", kEnd},
    {"linux", "Left", "\033[D", kLeft},
    {"linux", "F1", "\033[[A", F(1)},
    {"linux", "F3", "\033[[C", F(3)},
    {"linux", "F5", "\033[[E", F(5)},
    {"linux", "F6", "\033[17~", F(6)},
    {"linux", "F10", "\033[21~", F(10)},
    // GNU screen
    {"screen", "Home", "\033[1~", kHome},
    {"screen", "End", "\033[4~", kEnd},
    {"screen", "Up", "\033OA", kUp},
    {"screen", "PgUp", "\033[5~", kPgUp},
    {"screen", "Del", "\033[3~", kDel},
    {"screen", "F1", "\033OP", F(1)},
    {"screen", "F10", "\033[21~", F(10)},
    // other keys and reports: swallowed whole, never Escape, never letters
    {"xterm", "F11", "\033[23~", kNone},
    {"xterm", "F12", "\033[24~", kNone},
    {"xterm", "Ctrl-F12", "\033[24;5~", kNone},
    {"rxvt", "Shift-F1 (F11)", "\033[23$", kNone},
    {"xterm", "keypad 5", "\033[E", kNone},
    {"xterm app", "keypad 5", "\033OE", kNone},
    {"linux", "keypad 5", "\033[G", kNone},
    {"xterm", "focus in", "\033[I", kNone},
    {"xterm", "focus out", "\033[O", kNone},
    {"xterm", "paste start", "\033[200~", kNone},
    {"xterm", "Ctrl-Enter (modifyOtherKeys)", "\033[27;5;13~", kNone},
    {"xterm", "device attributes", "\033[?1;2c", kNone},
    {"xterm", "intermediate byte", "\033[1 q", kNone},
    {"any", "a number too long", "\033[123456789~", kNone},
    // plain keys, and what an ESC before one means
    {"any", "Enter", "\r", "\r"},
    {"any", "Backspace (DEL)", "\x7F", "\b"},
    {"any", "Escape then x (Alt-x)", "\033x", "\033x"},
    {"any", "Escape, Escape", "\033\033", "\033\033"},
    {"any", "Escape then Up", "\033\033[A", "\033" + kUp},
    // broken: dropped, never Escape; the byte that broke it stays
    {"any", "broken by Enter", "\033[1\r", "\r"},
    {"any", "broken by another key", "\033[1\033[B", kDown},
};

// Decodes each row twice, alone and with a plain q behind it. Alone, the key must be complete
// where the input ends. With the q, the decoder must stop at the last byte of the sequence: ESC
// [15~q gives 00h 3Fh and q, and the swallowed ESC [23~q gives q alone.
TEST(KeyDecoder, EveryTerminalsKeys) {
  for (const Case& c : kCases) {
    // PrintToString writes ESC and other control bytes as escapes, so a failure message shows the
    // sequence instead of sending it to the reader's terminal.
    EXPECT_EQ(DecodeKeys(c.bytes), c.want)
        << c.terminal << " " << c.key << ": " << testing::PrintToString(c.bytes);
    // Whole: what follows the key is a key of its own.
    EXPECT_EQ(DecodeKeys(c.bytes + "q"), c.want + "q") << c.terminal << " " << c.key;
  }
}

// Every key of the cursor block, the paging keys and F1-F10, terminal by
// terminal, in this order.
const char* const kKeyNames[] = {"Up",   "Down", "Right", "Left", "Home", "End", "PgUp",
                                 "PgDn", "Ins",  "Del",   "F1",   "F2",   "F3",  "F4",
                                 "F5",   "F6",   "F7",    "F8",   "F9",   "F10"};
// The sequences of one terminal, tied to their keys by position alone: index 4 is Home here, in
// kKeyNames and in the test's want array, so the three must change together. A row with fewer than
// twenty entries would still compile and leave null pointers at its end.
struct Terminal {
  const char* name;
  const char* bytes[20];  // without the ESC
};
// The numbers before the ~ are not consecutive: F5 is 15 but F6 is 17, and no row uses 16.
const Terminal kTerminals[] = {
    {"xterm", {"[A", "[B", "[C", "[D", "[H",   "[F",   "[5~",  "[6~",  "[2~",  "[3~",
               "OP", "OQ", "OR", "OS", "[15~", "[17~", "[18~", "[19~", "[20~", "[21~"}},
    {"xterm app", {"OA", "OB", "OC", "OD", "OH",   "OF",   "[5~",  "[6~",  "[2~",  "[3~",
                   "OP", "OQ", "OR", "OS", "[15~", "[17~", "[18~", "[19~", "[20~", "[21~"}},
    {"xterm Ctrl", {"[1;5A",  "[1;5B",  "[1;5C",  "[1;5D",  "[1;5H",  "[1;5F", "[5;5~",
                    "[6;5~",  "[2;5~",  "[3;5~",  "[1;5P",  "[1;5Q",  "[1;5R", "[1;5S",
                    "[15;5~", "[17;5~", "[18;5~", "[19;5~", "[20;5~", "[21;5~"}},
    {"PuTTY", {"[A",   "[B",   "[C",   "[D",   "[1~",  "[4~",  "[5~",  "[6~",  "[2~",  "[3~",
               "[11~", "[12~", "[13~", "[14~", "[15~", "[17~", "[18~", "[19~", "[20~", "[21~"}},
    {"tmux", {"OA", "OB", "OC", "OD", "[1~",  "[4~",  "[5~",  "[6~",  "[2~",  "[3~",
              "OP", "OQ", "OR", "OS", "[15~", "[17~", "[18~", "[19~", "[20~", "[21~"}},
    {"rxvt", {"[A",   "[B",   "[C",   "[D",   "[7~",  "[8~",  "[5~",  "[6~",  "[2~",  "[3~",
              "[11~", "[12~", "[13~", "[14~", "[15~", "[17~", "[18~", "[19~", "[20~", "[21~"}},
    {"rxvt Ctrl", {"Oa",   "Ob",   "Oc",   "Od",   "[7^",  "[8^",  "[5^",  "[6^",  "[2^",  "[3^",
                   "[11^", "[12^", "[13^", "[14^", "[15^", "[17^", "[18^", "[19^", "[20^", "[21^"}},
    {"linux", {"[A",  "[B",  "[C",  "[D",  "[1~", "[4~",  "[5~",  "[6~",  "[2~",  "[3~",
               "[[A", "[[B", "[[C", "[[D", "[[E", "[17~", "[18~", "[19~", "[20~", "[21~"}},
    {"screen", {"OA", "OB", "OC", "OD", "[1~",  "[4~",  "[5~",  "[6~",  "[2~",  "[3~",
                "OP", "OQ", "OR", "OS", "[15~", "[17~", "[18~", "[19~", "[20~", "[21~"}},
};

// Compares column k of each row with want[k], so what a key must give is stated once for all
// terminals: ESC [H, ESC [1~ and ESC [7~ must all come out as Home, 00h 47h.
TEST(KeyDecoder, EveryKeyOfEveryTerminal) {
  const std::string want[20] = {kUp,  kDown, kRight, kLeft, kHome, kEnd, kPgUp, kPgDn, kIns, kDel,
                                F(1), F(2),  F(3),   F(4),  F(5),  F(6), F(7),  F(8),  F(9), F(10)};
  for (const Terminal& terminal : kTerminals) {
    for (size_t k = 0; k < 20; ++k) {
      // Puts back the ESC that the table leaves out. The entry is made a std::string first, since
      // two character pointers cannot be added.
      std::string bytes = "\033" + std::string(terminal.bytes[k]);
      // A decoder that stopped too early would let the rest of the sequence through as letters,
      // and one that read too far would lose the q; either shows up here.
      EXPECT_EQ(DecodeKeys(bytes + "q"), want[k] + "q")
          << terminal.name << " " << kKeyNames[k] << ": " << testing::PrintToString(bytes);
    }
  }
}

// A key's bytes may come in several reads: each read is decoded as far as it
// goes, and the rest waits for the next one.
TEST(KeyDecoder, BytesOneReadAtATime) {
  for (const Case& c : kCases) {
    // Each row gets a fresh decoder and buffer, so bytes left waiting by one row cannot join the
    // next.
    KeyDecoder decoder;
    KeyBuffer keys;
    for (char ch : c.bytes + "q") {
      decoder.Add(std::string_view(&ch, 1));
      // The false says that more bytes may come, so an unfinished sequence makes DecodeOne return
      // false and the loop ends with its bytes still waiting. After a true return the loop goes on
      // while bytes remain, because one new byte can settle more than one key: the x after an ESC
      // releases both.
      while (decoder.HasBytes() && decoder.DecodeOne(false, keys)) {
      }
    }
    while (decoder.HasBytes()) decoder.DecodeOne(true, keys);
    // By now everything left over has been decoded with true, which says that nothing more will
    // come. The keys must equal those of the whole string, however the reads were split.
    EXPECT_EQ(Drained(keys), c.want + "q") << c.terminal << " " << c.key;
  }
}

// A sequence whose rest never came (the escape delay passed, the input
// ended) is dropped: it is not the Escape key either.
TEST(KeyDecoder, CutOffSequencesAreDropped) {
  // Each string stops at a different point: after a modifier number, right after [ or O, after the
  // digit of the old xterm form, after the Linux console's second [, and after the ? of a report.
  for (std::string_view bytes : {"\033[1;5", "\033[", "\033O", "\033O2", "\033[[", "\033[?"}) {
    // The end of the string counts as the end of the input. ESC before x gives both bytes, but ESC
    // before a final [ or O gives nothing, because those two open a sequence.
    EXPECT_EQ(DecodeKeys(bytes), "") << testing::PrintToString(bytes);
  }
}

// A single ESC is either the Escape key or the start of a sequence, and only waiting tells which.
// The flag of DecodeOne carries the answer: a caller that went on passing false would not get the
// key until another byte came.
TEST(KeyDecoder, LoneEscapeWaitsForTheDelay) {
  KeyDecoder decoder;
  KeyBuffer keys;
  decoder.Add("\033");
  EXPECT_FALSE(decoder.DecodeOne(false, keys));  // more may come
  EXPECT_TRUE(keys.Empty());
  // Nothing is added between the two calls, so this key comes from the ESC that the first call
  // left in place.
  EXPECT_TRUE(decoder.DecodeOne(true, keys));  // the delay passed
  EXPECT_EQ(Drained(keys), "\033");
}

}  // namespace
