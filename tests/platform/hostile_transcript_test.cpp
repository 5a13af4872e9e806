// The headless transcript on standard output: teletype text from BBS files
// may hold any byte, but only glyphs (as UTF-8) and the line ends of the
// program reach the reader's terminal, cron's mail or the journal.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "console/platform/display.h"

namespace {

std::string Contents(std::FILE* file) {
  std::rewind(file);
  std::string text;
  for (int ch; (ch = std::fgetc(file)) != EOF;) text += char(ch);
  return text;
}

}  // namespace

TEST(HostileTranscript, EveryByteReachesStandardOutputAsAGlyph) {
  std::FILE* out = std::tmpfile();
  ASSERT_NE(out, nullptr);
  {
    Display display(out);
    for (int ch = 1; ch < 256; ++ch) display.Teletype(uint8_t(ch), 3);
    display.TeletypeLineEnd();
    display.Teletype('\x1b', 4);  // an escape sequence of a hostile subject
    for (char ch : std::string("[2J\r\n\x07")) display.Teletype(uint8_t(ch), 4);
    display.Close(VideoMemory{});
  }
  const std::string text = Contents(out);
  std::fclose(out);
  int lineEnds = 0;
  for (unsigned char ch : text) {
    if (ch == '\n') {
      ++lineEnds;
      continue;
    }
    EXPECT_TRUE(ch >= 0x20 && ch != 0x7F) << "byte " << int(ch);
  }
  EXPECT_EQ(lineEnds, 2);  // only the program's own line ends
  EXPECT_NE(text.find("\u2190[2J\u266A\u25D9\u2022\n"), std::string::npos);
  EXPECT_NE(text.find("\u2302"), std::string::npos);  // 7Fh
}
