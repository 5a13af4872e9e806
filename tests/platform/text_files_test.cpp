/*
 * Drives TextReader and TextWriter against real files in a TempDir. The reading tests put raw
 * bytes on disk and compare the list of lines that ReadLines drains from a reader. The writing
 * tests go the other way and compare the raw bytes on disk once the writer is closed or destroyed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/text_file.h"
#include "support/temp_dir.h"

namespace {

std::vector<std::string> ReadLines(std::string_view dosPath) {
  std::vector<std::string> lines;
  auto reader = TextReader::Open(dosPath);
  // The marker keeps a failed open apart from an empty file, which gives no lines.
  if (!reader) return {"<not opened>"};
  for (std::string line; reader->ReadLine(line);) lines.push_back(line);
  reader->Close();
  return lines;
}

TEST(TextReader, LineEndsLongLinesAndCtrlZ) {
  // 300 characters: the first 255 are kept, and the 45 'b's must not come back as a line of their
  // own.
  std::string longLine = std::string(255, 'a') + std::string(45, 'b');
  struct Case {
    std::string_view name;
    std::string bytes;
    std::vector<std::string> want;
  };
  // A last line without a line end still counts. 0x1A ends the text even in mid-line, so "tw" is
  // kept and "three" is never reached.
  for (const Case& c : {
           Case{"crlf", "one\r\ntwo\r\n", {"one", "two"}},
           Case{"lf", "one\ntwo", {"one", "two"}},
           Case{"lone cr", "one\rtwo\r\n\r\nfour", {"one", "two", "", "four"}},
           Case{"long", longLine + "\r\nnext\r\n", {std::string(255, 'a'), "next"}},
           Case{"ctrl-z", "one\r\ntw\x1Ao\r\nthree\r\n", {"one", "tw"}},
           Case{"ctrl-z first", "\x1Aone\r\n", {}},
           Case{"empty", "", {}},
       }) {
    TempDir dir;
    dir.WriteFile("Post.Txt", c.bytes);
    EXPECT_EQ(ReadLines("POST.TXT"), c.want) << c.name;
  }
}

TEST(TextReader, LinesAcrossBufferBoundaries) {
  TempDir dir;
  std::string text;
  std::vector<std::string> want;
  for (int i = 0; i < 20000; ++i) {  // about 150 KB: several buffer fills
    want.push_back("line " + std::to_string(i));
    text += want.back() + "\r\n";
  }
  dir.WriteFile("BIG.TXT", text);
  EXPECT_EQ(ReadLines("BIG.TXT"), want);
}

TEST(TextReader, MissingFileSaysWhy) {
  TempDir dir;
  auto reader = TextReader::Open("NONE.TXT");
  EXPECT_FALSE(reader);
  EXPECT_EQ(reader.Error(), 2);
}

TEST(TextWriter, WritesCrLfAndAppends) {
  TempDir dir;
  // Append does not make the file.
  auto missing = TextWriter::Append("Bulletin.Txt");
  EXPECT_FALSE(missing);
  EXPECT_EQ(missing.Error(), 2);

  auto writer = TextWriter::Create("Bulletin.Txt");
  ASSERT_TRUE(writer);
  writer->Write("Last transfer: ");
  writer->WriteLine("today");
  writer->WriteLine("");
  writer->Close();
  EXPECT_EQ(dir.ReadFile("Bulletin.Txt"), "Last transfer: today\r\n\r\n");

  {
    auto more = TextWriter::Append("BULLETIN.TXT");
    ASSERT_TRUE(more);
    more->WriteLine("end");  // written out when the writer goes away
  }
  EXPECT_EQ(dir.ReadFile("Bulletin.Txt"), "Last transfer: today\r\n\r\nend\r\n");
}

// The log's open: a missing file is made, an existing one is never cut
// short, whichever of two programs gets there first.
TEST(TextWriter, AppendOrCreateNeverTruncates) {
  TempDir dir;
  for (std::string_view line : {"first", "second"}) {
    auto writer = TextWriter::AppendOrCreate("Tarnbek.Log");
    ASSERT_TRUE(writer);
    writer->WriteLine(line);
    writer->Close();
  }
  EXPECT_EQ(dir.ReadFile("Tarnbek.Log"), "first\r\nsecond\r\n");
  // Creating stops at the file itself: a missing directory gives 3, where a missing file gives 2.
  auto missing = TextWriter::AppendOrCreate("NoSuchDir\\Tarnbek.Log");
  EXPECT_FALSE(missing);
  EXPECT_EQ(missing.Error(), 3);
}

}  // namespace
