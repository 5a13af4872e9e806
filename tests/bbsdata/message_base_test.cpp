/*
 * Checks the message header record, the header file with its block-wise walk, and the text file
 * that stores lines behind a length byte. The record tests compare whole byte images, so a setter
 * that touches a neighbouring field fails. The file tests keep a copy of the expected headers in
 * memory, apply each change to both sides, close the file and compare it byte for byte. A walk
 * reads a block, replaces headers in it and then calls WriteChanged, which must happen before the
 * next ReadBlock reuses the block.
 */
#include "bbsdata/message_base.h"

#include <gtest/gtest.h>

#include "patterned_image.h"
#include "support/temp_dir.h"

namespace {
std::string HeaderBytes(const std::vector<MessageHeader>& headers) {
  std::string bytes;
  for (const MessageHeader& h : headers) bytes += AsBytes(h.Raw);
  return bytes;
}

// The seed wraps at 256, so headers 0 and 256 are identical; neighbouring headers always differ.
std::vector<MessageHeader> PatternedHeaders(size_t n) {
  std::vector<MessageHeader> headers;
  for (size_t i = 0; i < n; ++i) headers.push_back(Patterned<MessageHeader>(uint8_t(i)));
  return headers;
}
}  // namespace

TEST(MessageHeader, FieldsSitAtTheirOffsets) {
  MessageHeader h;
  h.From().SetUserNumber(0x0102);
  h.From().SetName("ABC");
  h.To().SetRealName("D");
  h.To().SetAltName("E");
  h.To().SetAddress({1, 2, 3, 4});
  h.SetTextStart(0x01020304);
  h.SetTextLength(0x0506);
  h.SetDateStamp(789004800);
  h.SetStatus(MessageStatus::Private | MessageStatus::NetMail);
  h.SetSubject("S");
  h.SetOriginDate("Local");
  h.SetConfigFlags(0xBEEF);
  std::array<uint8_t, MessageHeader::Size> want{};
  want[1] = 0x02, want[2] = 0x01, want[3] = 3, want[4] = 'A', want[5] = 'B', want[6] = 'C';
  // To uses the same layout as From, moved up by 122 bytes.
  want[122 + 40] = 1, want[122 + 41] = 'D', want[122 + 77] = 1, want[122 + 78] = 'E';
  want[122 + 114] = 1, want[122 + 116] = 2, want[122 + 118] = 3, want[122 + 120] = 4;
  want[244] = 0x04, want[245] = 0x03, want[246] = 0x02, want[247] = 0x01;
  want[248] = 0x06, want[249] = 0x05;
  uint32_t stamp = 789004800u;
  // Low byte first: 789004800 is 0x2F074200, so bytes 252 to 255 hold 00 42 07 2F.
  for (int i = 0; i < 4; ++i) want[252 + size_t(i)] = uint8_t(stamp >> (8 * i));
  want[257] = 0x60;
  want[260] = 1, want[261] = 'S';
  want[301] = 5, want[302] = 'L', want[303] = 'o', want[304] = 'c', want[305] = 'a',
  want[306] = 'l';
  want[322] = 0xEF, want[323] = 0xBE;
  EXPECT_EQ(h.Raw, want);
  const MessageHeader& read = h;
  EXPECT_EQ(read.From().Name(), "ABC");
  EXPECT_EQ(read.From().UserNumber(), 0x0102);
  EXPECT_EQ(read.To().Address(), (NetAddress{1, 2, 3, 4}));
  EXPECT_TRUE(read.Has(MessageStatus::NetMail));
  EXPECT_FALSE(read.Has(MessageStatus::Deleted));
}

TEST(MessageHeader, SettingDeletedChangesOnlyBitZeroOfStatus) {
  MessageHeader h = Patterned<MessageHeader>();
  // The pattern would put 7 here (257 * 7 modulo 256), with bit 0 already set, and setting Deleted
  // would then change nothing.
  h.Raw[257] = 0x80;  // an unknown bit set
  const MessageHeader before = h;
  h.SetFlag(MessageStatus::Deleted);
  EXPECT_EQ(Differences(before.Raw, h.Raw), std::vector<size_t>{257});
  EXPECT_EQ(h.Raw[257], 0x81);
}

TEST(MessageHeader, DamagedNameLengthReadsTheField) {
  MessageHeader h = Patterned<MessageHeader>();
  h.Raw[122 + 3] = 255;  // To.Name, up to 36
  EXPECT_EQ(h.To().Name().size(), 36u);
  h.SetFlag(MessageStatus::Deleted);
  // Reading cuts the length to 36, but changing another field must leave the damaged byte as it
  // was found.
  EXPECT_EQ(h.Raw[122 + 3], 255);
}

TEST(MessageHeaderFile, OpensOnlyAnExistingFile) {
  TempDir dir;
  auto headers = MessageHeaderFile::Open("MSGS\\", "GENERAL");
  EXPECT_FALSE(headers);
  EXPECT_NE(headers.Error(), 0);
  EXPECT_FALSE(MessageTextFile::Open("MSGS\\", "GENERAL"));
  // An empty file counts as existing. It opens the headers only; the text is a separate .DAT file.
  dir.WriteFile("MSGS/GENERAL.HDR", "");
  EXPECT_TRUE(MessageHeaderFile::Open("MSGS\\", "GENERAL"));
  EXPECT_FALSE(MessageTextFile::Open("MSGS\\", "GENERAL"));
}

TEST(MessageHeaderFile, ReadWriteAppendKeepEveryByteAndIgnoreAPartialTail) {
  TempDir dir;
  std::vector<MessageHeader> headers = PatternedHeaders(2);
  // The 100 extra bytes are less than one header, so Count rounds down to 2, and the write to
  // header 1 must stop short of them.
  dir.WriteFile("GENERAL.HDR", HeaderBytes(headers) + std::string(100, 'x'));
  auto file = MessageHeaderFile::Open("", "GENERAL");
  ASSERT_TRUE(file);
  EXPECT_EQ(file->Count(), 2u);
  MessageHeader h = file->Read(1);
  EXPECT_EQ(h.Raw, headers[1].Raw);
  h.SetFlag(MessageStatus::Deleted);
  file->Write(1, h);
  file->Close();
  headers[1] = h;
  EXPECT_EQ(dir.ReadFile("GENERAL.HDR"), HeaderBytes(headers) + std::string(100, 'x'));

  // The append starts from a file of whole headers, so the new one lands directly behind them at
  // index 2.
  dir.WriteFile("GENERAL.HDR", HeaderBytes(PatternedHeaders(2)));
  file = MessageHeaderFile::Open("", "GENERAL");
  MessageHeader added = Patterned<MessageHeader>(9);
  file->Append(added);
  EXPECT_EQ(file->Count(), 3u);
  EXPECT_EQ(file->Read(2).Raw, added.Raw);
}

TEST(MessageHeaderFile, BlockWalkWritesBackOnlyReplacedHeaders) {
  TempDir dir;
  const size_t n = 2 * HeaderBlock::kHeaders + 5;  // three blocks, the last one short
  std::vector<MessageHeader> headers = PatternedHeaders(n);
  dir.WriteFile("BIG.HDR", HeaderBytes(headers));
  auto file = MessageHeaderFile::Open("", "BIG");
  ASSERT_TRUE(file);
  uint32_t count = file->Count();
  ASSERT_EQ(count, n);

  // Every third header is marked, and the last of each block as well, so
  // that some runs of two end exactly at a block's end.
  auto marked = [](size_t k) { return k % 3 == 0 || k % HeaderBlock::kHeaders == 401; };
  HeaderBlock block;
  std::vector<size_t> sizes;
  size_t seen = 0, written = 0;
  // The step is the size of the block just read, so the short last block brings first to count,
  // where ReadBlock returns false and ends the walk.
  for (uint32_t first = 0; file->ReadBlock(first, count, block); first += uint32_t(block.Size())) {
    sizes.push_back(block.Size());
    EXPECT_EQ(block.First(), first);
    for (size_t i = 0; i < block.Size(); ++i, ++seen) {
      // Header gives a copy: the flag set on it below reaches the block only through Replace.
      MessageHeader h = block.Header(i);
      EXPECT_EQ(h.Raw, headers[first + i].Raw) << first + i;
      EXPECT_EQ(block.DateStamp(i), h.DateStamp()) << first + i;
      EXPECT_EQ(block.TextLength(i), h.TextLength()) << first + i;
      EXPECT_EQ(block.Status(i), h.Status()) << first + i;
      // Headers 401 and 402 are both marked, as are 803 and 804. Each pair is adjacent in the file
      // but split between two blocks, so two separate WriteChanged calls write it.
      if (marked(first + i)) {
        h.SetFlag(MessageStatus::Deleted);
        block.Replace(i, h);
        headers[first + i] = h;
      }
    }
    // Another node rewrites a header that we did not change: it must survive.
    if (first == 0) {
      // Header 1 is not marked, and the block was read before this write, so it still holds the
      // old bytes. Writing the whole block back would undo the other node's change.
      MessageHeader other = Patterned<MessageHeader>(200);
      file->Write(1, other);
      headers[1] = other;
    }
    written += file->WriteChanged(block);
    // The first header of each block was replaced, since 0, 402 and 804 are multiples of 3, so
    // this shows that WriteChanged clears the marks.
    EXPECT_FALSE(block.Changed(0));
  }
  EXPECT_EQ(sizes, (std::vector<size_t>{HeaderBlock::kHeaders, HeaderBlock::kHeaders, 5}));
  EXPECT_EQ(seen, n);
  size_t want = 0;
  // With 809 headers this gives 272: 270 multiples of 3, plus 401 and 803.
  for (size_t k = 0; k < n; ++k) want += marked(k);
  EXPECT_EQ(written, want);
  file->Close();
  EXPECT_EQ(dir.ReadFile("BIG.HDR"), HeaderBytes(headers));
}

TEST(MessageHeaderFile, EmptyFileHasNoBlock) {
  TempDir dir;
  dir.WriteFile("EMPTY.HDR", "");
  auto file = MessageHeaderFile::Open("", "EMPTY");
  ASSERT_TRUE(file);
  HeaderBlock block;
  EXPECT_EQ(file->Count(), 0u);
  // With nothing to read the block stays empty, and WriteChanged must accept such a block and
  // write nothing.
  EXPECT_FALSE(file->ReadBlock(0, 0, block));
  EXPECT_EQ(block.Size(), 0u);
  EXPECT_EQ(file->WriteChanged(block), 0u);
}

TEST(MessageTextFile, AppendLineWritesLengthAndCharacters) {
  TempDir dir;
  dir.WriteFile("MSGS/GENERAL.DAT", "old");
  auto text = MessageTextFile::Open("MSGS\\", "GENERAL");
  ASSERT_TRUE(text);
  // Text positions count from 1: after the three bytes already there, the next text starts at 4.
  EXPECT_EQ(text->NextTextStart(), 4);
  struct Case {
    std::string line;
    uint16_t added;
    std::string stored;
  };
  std::string want = "old";
  // The returned count includes the length byte, so "Hi" adds 3 and an empty line still adds 1. A
  // length byte reaches 255 at most, so the line of 300 is cut there. "\xFF" stands apart from the
  // letters because a following a or b would be read as another hex digit.
  for (const Case& c : {Case{"Hi", 3, std::string("\x02Hi")}, Case{"", 1, std::string(1, '\0')},
                        Case{std::string(255, 'a'), 256, "\xFF" + std::string(255, 'a')},
                        Case{std::string(300, 'b'), 256, "\xFF" + std::string(255, 'b')}}) {
    EXPECT_EQ(text->AppendLine(c.line), c.added) << c.line.size();
    want += c.stored;
  }
  text->Close();
  EXPECT_EQ(dir.ReadFile("MSGS/GENERAL.DAT"), want);
}
