// Keys piped into a headless run: raw bytes, ANSI sequences, UTF-8.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <string>
#include <thread>

#include "console/platform/keyboard.h"

namespace {

// Owns both ends of a pipe that stands in for piped input. A keyboard gets only the number of the
// read end, so each test declares its Pipe first: locals are destroyed in reverse order, and the
// descriptor outlives the keyboard reading from it.
class Pipe {
 public:
  Pipe() { EXPECT_EQ(pipe(fds_), 0); }
  ~Pipe() {
    CloseWriter();
    close(fds_[0]);
  }
  int Reader() const { return fds_[0]; }
  void Write(std::string_view bytes) {
    EXPECT_EQ(write(fds_[1], bytes.data(), bytes.size()), ssize_t(bytes.size()));
  }
  // The reader sees the end of the input only after the write end is closed. Setting -1 makes the
  // destructor's second call harmless; without it, a descriptor number reused in the meantime
  // could be closed.
  void CloseWriter() {
    if (fds_[1] >= 0) close(fds_[1]);
    fds_[1] = -1;
  }

 private:
  int fds_[2] = {-1, -1};
};

// Every byte the keyboard delivers for the input, until the input ends.
std::string KeysOf(std::string_view input) {
  Pipe pipe;
  pipe.Write(input);
  // Must come before the reading loop: with the writer still open, ReadByte would wait for more
  // bytes and InputEnded would not be thrown.
  pipe.CloseWriter();
  auto keyboard = MakeStreamKeyboard(pipe.Reader());
  std::string keys;
  try {
    for (;;) keys += char(keyboard->ReadByte());
  } catch (const InputEnded&) {
  }
  return keys;
}

std::string Ext(uint8_t scan) {
  // The braces build a two-byte string whose first byte is zero, which a C string literal would
  // end at. Ext(72) is 0 followed by 72.
  return std::string{'\0', char(scan)};
}

TEST(StreamKeyboard, BytesBecomeBiosKeys) {
  struct Case {
    std::string input;
    std::string want;
  };
  using namespace std::string_literals;
  for (const Case& c : {
           Case{"\033[A\033[B\033[C\033[D", Ext(72) + Ext(80) + Ext(77) + Ext(75)},
           Case{"\033OA\033OD", Ext(72) + Ext(75)},
           Case{"\033[H\033[F\033[1~\033[4~", Ext(71) + Ext(79) + Ext(71) + Ext(79)},
           Case{"\033[2~\033[3~\033[5~\033[6~", Ext(82) + Ext(83) + Ext(73) + Ext(81)},
           Case{"\033OP\033OS\033[15~\033[21~", Ext(59) + Ext(62) + Ext(63) + Ext(68)},
           Case{"\033[1;5C", Ext(77)},  // Ctrl-Right: the plain key
           Case{"a\x7F\b", "a\b\b"},
           Case{"1\n2\r3\r\n", "1\r2\r3\r"},  // CR LF is one Enter
           Case{"\r\r", "\r\r"},
           Case{"\t\x19", "\t\x19"},
           Case{"caf\xC3\xA9", "caf\x82"},
           Case{"\xE2\x95\x90", "\xCD"},  // ═
           Case{"x\xE2\x82\xACy", "xy"},  // € has no CP437 code
           Case{"\xA9z", "z"},            // a stray continuation byte
           Case{"\033", "\033"},          // Escape at the end of the input
           Case{"\033x", "\033x"},
           Case{"\033\033[A", "\033" + Ext(72)},
           Case{"\033[99~q", "q"},    // a key the PC has no code for
           Case{"\0\x44"s, Ext(68)},  // a script may spell F10 as the BIOS does
       }) {
    EXPECT_EQ(KeysOf(c.input), c.want) << "input: " << testing::PrintToString(c.input);
  }
}

TEST(StreamKeyboard, LoneEscapeWhileInputStaysOpen) {
  Pipe pipe;
  auto keyboard = MakeStreamKeyboard(pipe.Reader());
  pipe.Write("\033");
  // An Escape byte may also begin a sequence, so the keyboard has to decide without an end of
  // input to help it. Half a second is the longest delay accepted.
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(keyboard->ReadByte(), 27);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
  pipe.Write("\033[B");
  EXPECT_EQ(keyboard->ReadByte(), 0);
  EXPECT_EQ(keyboard->ReadByte(), 80);
}

TEST(StreamKeyboard, EndOfInputEndsTheRun) {
  Pipe pipe;
  pipe.Write("y");
  pipe.CloseWriter();
  auto keyboard = MakeStreamKeyboard(pipe.Reader());
  EXPECT_TRUE(keyboard->KeyWaiting());
  EXPECT_EQ(keyboard->ReadByte(), 'y');
  EXPECT_FALSE(keyboard->KeyWaiting());
  EXPECT_THROW(keyboard->WaitForKey(), InputEnded);
  EXPECT_THROW(keyboard->ReadByte(), InputEnded);
}

TEST(StreamKeyboard, KeyWaitingDoesNotBlock) {
  Pipe pipe;
  auto keyboard = MakeStreamKeyboard(pipe.Reader());
  // The writer is open and the pipe empty, so a blocking read here would hang the test.
  EXPECT_FALSE(keyboard->KeyWaiting());
  pipe.Write("k");
  EXPECT_TRUE(keyboard->KeyWaiting());
  EXPECT_EQ(keyboard->ReadByte(), 'k');
}

TEST(StreamKeyboard, WaitingUsesNoProcessor) {
  Pipe pipe;
  auto keyboard = MakeStreamKeyboard(pipe.Reader());
  std::thread typist([&pipe] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    pipe.Write("\r");
  });
  // On POSIX, std::clock counts processor time, not elapsed time. A blocked wait of 300 ms costs
  // almost nothing, while a polling loop would use up far more than the 0.05 s allowed.
  std::clock_t before = std::clock();
  keyboard->WaitForKey();
  double seconds = double(std::clock() - before) / CLOCKS_PER_SEC;
  // Joined before the test ends, because the thread writes to the local pipe.
  typist.join();
  EXPECT_LT(seconds, 0.05);
  // WaitForKey leaves the key in place, so it can still be read.
  EXPECT_EQ(keyboard->ReadByte(), 13);
}

TEST(StreamKeyboard, DiscardKeepsTheScriptsLaterKeys) {
  Pipe pipe;
  pipe.Write("a\033[Axyz");
  pipe.CloseWriter();
  auto keyboard = MakeStreamKeyboard(pipe.Reader());
  keyboard->DiscardTypeAhead();  // nothing waited for: nothing dropped
  keyboard->WaitForKey();
  keyboard->DiscardTypeAhead();  // the key of a "press any key": dropped
  keyboard->WaitForKey();
  keyboard->DiscardTypeAhead();  // Up, both bytes
  EXPECT_EQ(keyboard->ReadByte(), 'x');
  EXPECT_EQ(keyboard->ReadByte(), 'y');
  // The last key, 'y', was read without a wait, so 'z' stays.
  keyboard->DiscardTypeAhead();
  EXPECT_EQ(keyboard->ReadByte(), 'z');
}

}  // namespace
