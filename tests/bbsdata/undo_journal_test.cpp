/*
 * Checks the undo journal from two sides: what its own reader gives back and which bytes it leaves
 * on disk. A run goes through Prepare, one Record for each block of marks, and Close; ReadIndex
 * then lists the runs with their chunks, and ReadChunk turns one chunk back into marks. Data
 * passes from one journal object to the next through TARNBEK.UND in the test's temporary
 * directory. Several tests cut, damage or rename that file between runs and pin down what the next
 * reader and the next writer make of it.
 */
#include "bbsdata/undo_journal.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "bbsdata/le_bytes.h"
#include "console/platform/what_if.h"
#include "support/console_fixture.h"
#include "support/temp_dir.h"

namespace {

// The tests give the journal no path, yet its file turns up in the TempDir, so the directory has
// to exist before a journal is prepared.
class UndoJournalTest : public ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    dir.emplace();
    dir->WriteFile("TWITS.DAT", std::string(12952, '\0'));
  }
  void TearDown() override {
    // The reverse of SetUp: the directory goes while the console fixture still stands.
    dir.reset();
    ConsoleTest::TearDown();
  }
  // Text start, text length and status are the same for every header made here, so two of them
  // differ only in stamp and names until a test changes more.
  static MessageHeader Header(uint32_t stamp, std::string_view from, std::string_view to) {
    MessageHeader header;
    header.SetDateStamp(stamp);
    header.SetTextStart(1234);
    header.SetTextLength(56);
    header.From().SetName(from);
    header.To().SetName(to);
    header.SetStatus(MessageStatus::Private);
    return header;
  }
  // One run that marks `n` headers of GENERAL; its id.
  uint64_t Run(int n) {
    UndoJournal journal;
    std::string why;
    EXPECT_TRUE(journal.Prepare(&why)) << why;
    UndoMarks marks("/D", "GENERAL", "General Chat");
    // Record number and stamp both follow `i`, so no two marks of a run are alike, and the number
    // of marks lets a test tell the runs apart later.
    for (int i = 0; i < n; ++i)
      marks.Add(uint32_t(i), Header(1000000u + uint32_t(i), "A", "B").Raw);
    journal.Record(marks);
    const uint64_t id = journal.RunId();
    journal.Close();
    return id;
  }
  JournalIndex Index() const {
    std::string why;
    // A fresh object reads the index without Prepare, so reading starts no run. If the read fails,
    // the expectation reports it and the caller gets an empty index rather than an empty optional
    // to dereference.
    std::optional<JournalIndex> index = UndoJournal().ReadIndex(&why);
    EXPECT_TRUE(index) << why;
    return index.value_or(JournalIndex{});
  }
  std::optional<TempDir> dir;
};

TEST_F(UndoJournalTest, MarksReadBackAsTheyWereWritten) {
  UndoJournal journal;
  std::string why;
  ASSERT_TRUE(journal.Prepare(&why)) << why;
  UndoMarks mail("/E:30", "EMAIL", "Private Mail");
  UserRecord anna;
  anna.SetName("Anna");
  anna.SetMailWaiting(7);
  // Above 2147483647, the largest signed 32-bit value: a stamp handled as signed would turn
  // negative.
  const MessageHeader first = Header(2147644800u, "Sysop", "Anna");  // after 2038
  const MessageHeader second = Header(789004800u, std::string(40, 'x'), "");
  mail.AddMail(12, first.Raw, 1, &anna);
  // User number 0 and no user record: this mark must read back with MailLowered false, although it
  // is mail like the one before it.
  mail.AddMail(13, second.Raw, 0, nullptr);
  journal.Record(mail);
  UndoMarks general("/D", "GENERAL", "General Chat");
  general.Add(7, first.Raw);
  journal.Record(general);
  journal.Close();

  JournalIndex index = Index();
  ASSERT_EQ(index.Runs.size(), 1u);
  const UndoRun& run = index.Runs[0];
  EXPECT_EQ(run.Id, journal.RunId());
  EXPECT_FALSE(run.Undone);
  // Each Record call made one chunk, and the jobs stand in the order of those calls. Both chunks
  // belong to one run because a single Prepare covers them.
  EXPECT_EQ(run.Jobs, (std::vector<std::string>{"/E:30", "/D"}));
  EXPECT_EQ(run.Started.Year, TestMoment().Year);
  EXPECT_EQ(run.Started.Second, TestMoment().Second);
  ASSERT_EQ(run.Chunks.size(), 2u);
  // Read through the same object after Close: ReadChunk works from the chunk's entry in the index
  // and needs no open run.
  std::optional<UndoChunk> chunk = journal.ReadChunk(run.Chunks[0]);
  ASSERT_TRUE(chunk);
  EXPECT_EQ(chunk->BaseName, "EMAIL");
  EXPECT_EQ(chunk->AreaName, "Private Mail");
  ASSERT_EQ(chunk->Marks.size(), 2u);
  const UndoMark& a = chunk->Marks[0];
  EXPECT_EQ(a.Record, 12u);
  EXPECT_EQ(a.DateStamp, 2147644800u);
  EXPECT_EQ(a.Status, MessageStatus::Private);
  EXPECT_TRUE(a.MailLowered);
  EXPECT_EQ(a.UserNumber, 1);
  EXPECT_EQ(a.UserName, "Anna");
  EXPECT_EQ(a.MailWaiting, 7);
  EXPECT_TRUE(a.SameMessage(first.Raw));
  EXPECT_FALSE(a.SameMessage(second.Raw));
  const UndoMark& b = chunk->Marks[1];
  EXPECT_EQ(b.FromName, std::string(36, 'x')) << "a name is at most 36 characters";
  EXPECT_FALSE(b.MailLowered);
  // The stored name is cut to 36 characters, and the header it came from must still match it.
  EXPECT_TRUE(b.SameMessage(second.Raw));
}

// The journal's bytes as doc/undo-journal.md lays them out, read back here
// by that description alone: chunk heads, checksums and every field of the
// marks, for names of every length (a damaged length byte too), mail with
// and without a user, and a block of 402 marks.
namespace documented {

// Reads four bytes, lowest first: 04 03 02 01 gives 0x01020304. Bytes past the end count as zero,
// so a file that is too short fails an expectation instead of being read out of bounds.
uint32_t Word(const std::string& b, size_t at) {
  uint32_t w = 0;
  for (size_t i = 0; i < 4 && at + i < b.size(); ++i) w |= uint32_t(uint8_t(b[at + i])) << (8 * i);
  return w;
}

// Keeps a sum of the 32-bit words and a sum of those sums, so the order of the words counts: words
// 1, 2 give a = 3 and s = 4, while 2, 1 give a = 3 and s = 5. A last word of fewer than four bytes
// is filled up with zeros. Both 64-bit sums are folded to 32 bits before they are combined.
uint32_t Checksum(const std::string& b, size_t from, size_t to) {
  uint64_t a = 0, s = 0;
  for (size_t at = from; at < to; at += 4) {
    uint32_t w = 0;
    for (size_t i = 0; i < 4 && at + i < to; ++i) w |= uint32_t(uint8_t(b[at + i])) << (8 * i);
    a += w;
    s += a;
  }
  return uint32_t(a ^ (a >> 32)) ^ uint32_t((s ^ (s >> 32)) * 0x9E3779B1u);
}

// The payload alone; the head and the checksum have been checked and dropped by the time a Chunk
// exists.
struct Chunk {
  char Kind;
  uint64_t Run;
  std::string Payload;
};

// Walks the file from chunk to chunk: four bytes of signature, the kind, three zeros, the run id
// in eight bytes, the payload length in four, the payload, the checksum. There is no search for
// the next signature, so the walk suits only an undamaged file.
std::vector<Chunk> Chunks(const std::string& file) {
  std::vector<Chunk> chunks;
  for (size_t at = 0; at < file.size();) {
    EXPECT_EQ(file.substr(at, 4), std::string("UND\x1A", 4)) << at;
    EXPECT_EQ(file.substr(at + 5, 3), std::string(3, '\0'));
    const uint32_t length = Word(file, at + 16);
    EXPECT_LE(at + 24 + length, file.size());
    // The sum runs from the kind to the end of the payload; the signature and the checksum itself
    // stay outside it.
    EXPECT_EQ(Word(file, at + 20 + length), Checksum(file, at + 4, at + 20 + length)) << at;
    chunks.push_back({file[at + 4],
                      uint64_t(Word(file, at + 8)) | uint64_t(Word(file, at + 12)) << 32,
                      file.substr(at + 20, length)});
    at += 24 + length;
  }
  return chunks;
}

// A mark as the test made it: its record number, its header, and the user
// whose waiting mail it lowered (none for a public message).
struct Mark {
  uint32_t Record;
  // Points into the test's own vector of headers, which must not grow while marks refer to it.
  const MessageHeader* Header;
  const UserRecord* User;
};

// One mark's bytes: the record, the header's stamp, text start, length and
// status, both names (at most 36 characters), then the user, if any. The
// one user of the test is Anna Example with 9 waiting.
std::string MarkBytes(const Mark& m) {
  const auto& raw = m.Header->Raw;
  auto bytes = [&](size_t at, size_t n) {
    return std::string(reinterpret_cast<const char*>(raw.data() + at), n);
  };
  std::string want;
  for (int i = 0; i < 4; ++i) want += char(m.Record >> (8 * i));
  want += bytes(HeaderLayout::DateStamp, 4) + bytes(HeaderLayout::TextStart, 4) +
          bytes(HeaderLayout::TextLength, 2) + bytes(HeaderLayout::Status, 1);
  for (size_t party : {HeaderLayout::From, HeaderLayout::To}) {
    // The length byte is taken raw and held to 36, so a damaged length of 200 still yields 36
    // bytes of the name field, whatever they hold.
    const size_t n = std::min<size_t>(raw[party + PartyLayout::Name], 36);
    want += char(n) + bytes(party + PartyLayout::Name + 1, n);
  }
  want += char(m.User ? 1 : 0);
  // User number 513 is 0x0201, hence the bytes 01 02. The length 2 is passed along with the
  // literal, and 12 is the length of the name.
  if (m.User) want += std::string("\x01\x02", 2) + char(12) + "Anna Example" + char(9);
  return want;
}

// A marks chunk's payload: the job, base and area as length-prefixed texts,
// the number of marks, then each mark.
std::string MarksPayload(std::string_view job, std::string_view base, std::string_view area,
                         const std::vector<Mark>& marks) {
  std::string want;
  for (std::string_view text : {job, base, area}) want += char(text.size()) + std::string(text);
  // The count takes four bytes, lowest first: 402 is 0x192 and becomes 92 01 00 00.
  for (int i = 0; i < 4; ++i) want += char(marks.size() >> (8 * i));
  for (const Mark& m : marks) want += MarkBytes(m);
  return want;
}

}  // namespace documented

TEST_F(UndoJournalTest, BytesAreAsDocumented) {
  std::vector<MessageHeader> headers;
  // The two name lengths run against each other, 0 to 40 and 40 to 0, so each side meets the empty
  // name, the limit of 36 and lengths beyond it.
  for (int n = 0; n <= 40; ++n) {
    MessageHeader h = Header(700000000u + uint32_t(n) * 86401u, std::string(size_t(n), 'f'),
                             std::string(size_t(40 - n), 't'));
    // Multiples of a number with four different bytes: a swapped byte order would show at once.
    h.SetTextStart(int32_t(0x01020304 * n));
    h.SetTextLength(uint16_t(0xA0B0 + n));
    // Wraps within a byte: n = 7 gives 259, stored as 3.
    h.SetStatus(uint8_t(n * 37));
    headers.push_back(h);
  }
  headers[7].Raw[HeaderLayout::From + PartyLayout::Name] = 200;  // damaged: 36 are taken
  UserRecord user;
  user.SetName("Anna Example");
  user.SetMailWaiting(9);

  UndoJournal journal;
  std::string why;
  ASSERT_TRUE(journal.Prepare(&why)) << why;
  UndoMarks mail("/E:30", "EMAIL", "Private Mail");
  mail.AddMail(3, headers[3].Raw, 513, &user);
  mail.AddMail(4, headers[4].Raw, 0, nullptr);
  journal.Record(mail);
  UndoMarks general("/D", "GENERAL", "General Chat");
  // The 41 headers repeat through the 402 marks, while the record numbers go up in steps of three,
  // so a mark's place in the block and its record number differ.
  for (uint32_t k = 0; k < 402; ++k) general.Add(k * 3, headers[k % headers.size()].Raw);
  journal.Record(general);
  // Clear drops the marks but keeps job, base and area, which the following chunks are still
  // expected to carry.
  general.Clear();
  for (uint32_t k = 0; k < 5; ++k) general.Add(100000 + k, headers[k + 30].Raw);
  journal.Record(general);
  // Chunks of every length modulo 32 bytes, each checked by its checksum.
  for (uint32_t n = 0; n < 32; ++n) {
    general.Clear();
    // The second name is empty and the first grows by one character each round, so each payload is
    // one byte longer than the one before.
    general.Add(n, Header(800000000u + n, std::string(n, 'n'), "").Raw);
    journal.Record(general);
  }
  journal.Close();

  const std::vector<documented::Chunk> chunks = documented::Chunks(dir->ReadFile("TARNBEK.UND"));
  // Four chunks come before the 32 short ones: the start of the run, the mail, the block of 402
  // and the block of five.
  ASSERT_EQ(chunks.size(), 4u + 32u);
  std::set<size_t> lengths;
  // 16 is the part of the head that is summed with the payload: kind, zeros, run id and length.
  for (const documented::Chunk& c : chunks) lengths.insert((c.Payload.size() + 16) % 32);
  EXPECT_EQ(lengths.size(), 32u) << "every length modulo 32 is summed";
  EXPECT_EQ(chunks[0].Kind, 'R');
  for (const documented::Chunk& c : chunks) EXPECT_EQ(c.Run, journal.RunId());

  auto check = [&](const documented::Chunk& c, std::string_view job, std::string_view base,
                   std::string_view area, const std::vector<documented::Mark>& marks) {
    EXPECT_EQ(c.Kind, 'M');
    EXPECT_EQ(c.Payload, documented::MarksPayload(job, base, area, marks))
        << job << " " << marks.size();
  };
  check(chunks[1], "/E:30", "EMAIL", "Private Mail",
        {{3, &headers[3], &user}, {4, &headers[4], nullptr}});
  std::vector<documented::Mark> block;
  for (uint32_t k = 0; k < 402; ++k)
    block.push_back({k * 3, &headers[k % headers.size()], nullptr});
  check(chunks[2], "/D", "GENERAL", "General Chat", block);
  std::vector<documented::Mark> five;
  for (uint32_t k = 0; k < 5; ++k) five.push_back({100000 + k, &headers[k + 30], nullptr});
  check(chunks[3], "/D", "GENERAL", "General Chat", five);
}

TEST_F(UndoJournalTest, SameMessageLooksAtStampTextAndNames) {
  const MessageHeader header = Header(1000000u, "Sysop", "Anna");
  UndoMarks marks("/D", "GENERAL", "General");
  marks.Add(0, header.Raw);
  UndoJournal journal;
  std::string why;
  ASSERT_TRUE(journal.Prepare(&why));
  journal.Record(marks);
  std::optional<UndoChunk> chunk = journal.ReadChunk(Index().Runs.at(0).Chunks.at(0));
  ASSERT_TRUE(chunk);
  const UndoMark& mark = chunk->Marks.at(0);
  MessageHeader other = header;
  // Status and subject are outside the comparison, so a message flagged as deleted is still
  // recognised as the same one.
  other.SetFlag(MessageStatus::Deleted);
  other.SetSubject("The BBS may change this");
  EXPECT_TRUE(mark.SameMessage(other.Raw));
  // Each function changes one field of a fresh copy, so a field left out of the comparison fails
  // by itself. The last one shows that names are compared with their case.
  for (auto change : std::initializer_list<void (*)(MessageHeader&)>{
           [](MessageHeader& h) { h.SetDateStamp(h.DateStamp() + 1); },
           [](MessageHeader& h) { h.SetTextStart(h.TextStart() + 1); },
           [](MessageHeader& h) { h.SetTextLength(uint16_t(h.TextLength() + 1)); },
           [](MessageHeader& h) { h.From().SetName("Sysop2"); },
           [](MessageHeader& h) { h.To().SetName("anna"); }}) {
    other = header;
    change(other);
    EXPECT_FALSE(mark.SameMessage(other.Raw));
  }
}

TEST_F(UndoJournalTest, KeepsTheLastSevenRuns) {
  std::vector<uint64_t> ids;
  ids.reserve(10);
  // Run number `run` holds run + 1 marks. Of ten runs the first three go, so the oldest one kept
  // is ids[3] with four marks.
  for (int run = 0; run < 10; ++run) ids.push_back(Run(run + 1));
  JournalIndex index = Index();
  ASSERT_EQ(index.Runs.size(), 7u);
  for (size_t i = 0; i < 7; ++i) EXPECT_EQ(index.Runs[i].Id, ids[3 + i]) << i;
  // Dropped whole: the file holds nothing of the three oldest.
  UndoJournal journal;
  std::optional<UndoChunk> oldest = journal.ReadChunk(index.Runs[0].Chunks.at(0));
  ASSERT_TRUE(oldest);
  EXPECT_EQ(oldest->Marks.size(), 4u);
  EXPECT_FALSE(std::filesystem::exists(*dir / "TARNBEK.UN$"));
}

// A run that is still appending keeps the others from dropping old runs
// under it: the journal grows past seven for a night, and the next run
// alone drops them.
TEST_F(UndoJournalTest, NoRunIsDroppedWhileAnotherRunAppends) {
  for (int run = 0; run < 7; ++run) Run(1);
  UndoJournal busy;
  std::string why;
  // This run stays open across the next two, which therefore may not drop anything although seven
  // runs are already there.
  ASSERT_TRUE(busy.Prepare(&why, false));
  Run(1);
  Run(1);
  UndoMarks marks("/D", "LOCAL", "Local");
  marks.Add(0, Header(5000000u, "A", "B").Raw);
  busy.Record(marks);
  busy.Close();
  UndoJournal reader;
  ASSERT_TRUE(reader.Prepare(&why, false));
  size_t chunks = 0;
  std::optional<JournalIndex> index = reader.ReadIndex(&why);
  ASSERT_TRUE(index);
  EXPECT_EQ(index->Runs.size(), 7u) << "the reader sees the last seven";
  // The open run was prepared before the two others but recorded its marks after them, and it is
  // listed last.
  EXPECT_EQ(index->Runs.back().Id, busy.RunId());
  for (const UndoRun& run : index->Runs) chunks += run.Chunks.size();
  EXPECT_EQ(chunks, 7u);
  // Closed first, so that the next run is the only one open and may drop the old ones.
  reader.Close();
  Run(1);
  EXPECT_EQ(Index().Runs.size(), 7u);
}

TEST_F(UndoJournalTest, UndoneRunsAreMarked) {
  const uint64_t first = Run(1);
  const uint64_t second = Run(1);
  UndoJournal undo;
  std::string why;
  ASSERT_TRUE(undo.Prepare(&why, false));
  // The mark goes by run id. Undoing adds no run to the index: there are still two afterwards, in
  // their old order.
  undo.RecordUndone({second});
  undo.Close();
  JournalIndex index = Index();
  ASSERT_EQ(index.Runs.size(), 2u);
  EXPECT_EQ(index.Runs[0].Id, first);
  EXPECT_FALSE(index.Runs[0].Undone);
  EXPECT_TRUE(index.Runs[1].Undone);
}

// A kill while a chunk was written leaves its first bytes at the end; the
// next run appends after them. Neither loses anything else.
TEST_F(UndoJournalTest, ChunkCutShortIsPassedOver) {
  const uint64_t first = Run(3);
  const std::string whole = dir->ReadFile("TARNBEK.UND");
  Run(2);
  const std::string two = dir->ReadFile("TARNBEK.UND");
  // Thirty bytes of the second run remain, too few for its first chunk, so that run does not
  // appear at all.
  dir->WriteFile("TARNBEK.UND", two.substr(0, whole.size() + 30));  // cut in the second run
  JournalIndex cut = Index();
  ASSERT_EQ(cut.Runs.size(), 1u);
  EXPECT_EQ(cut.Runs[0].Id, first);
  EXPECT_EQ(cut.DamagedBytes, 0u) << "a chunk cut short at the end is no damage";

  const uint64_t third = Run(1);
  JournalIndex after = Index();
  ASSERT_EQ(after.Runs.size(), 2u);
  EXPECT_EQ(after.Runs[0].Id, first);
  EXPECT_EQ(after.Runs[1].Id, third);
  // The same 30 bytes now have a chunk behind them. They are no longer an unfinished end but a
  // gap, and are counted as damage from where the first run stopped.
  EXPECT_EQ(after.DamagedBytes, 30u);
  EXPECT_EQ(after.DamagedAt, whole.size());
}

TEST_F(UndoJournalTest, DamagedBytesAreSkippedToTheNextChunk) {
  Run(3);
  const std::string one = dir->ReadFile("TARNBEK.UND");
  const uint64_t second = Run(2);
  std::string bytes = dir->ReadFile("TARNBEK.UND");
  // XOR with a value other than zero is sure to change the byte, so the checksum of that chunk
  // can't match by luck of the old content.
  bytes[one.size() / 2] ^= 0x55;  // within the first run's marks
  dir->WriteFile("TARNBEK.UND", bytes);
  JournalIndex index = Index();
  ASSERT_EQ(index.Runs.size(), 2u);
  EXPECT_TRUE(index.Runs[0].Chunks.empty()) << "the first run's start stands, its marks do not";
  EXPECT_EQ(index.Runs[1].Id, second);
  EXPECT_EQ(index.Runs[1].Chunks.size(), 1u);
  EXPECT_GT(index.DamagedBytes, 0u);
  // The damage is reported inside the first run, while the second run behind it is found whole.
  EXPECT_LT(index.DamagedAt, one.size());
}

TEST_F(UndoJournalTest, CopyLeftByAStoppedRewriteBecomesTheJournal) {
  const uint64_t first = Run(1);
  // Leaves the copy as the only file, as if the rewrite had stopped between removing the journal
  // and renaming the copy. The next run has to take it over before it appends.
  std::filesystem::rename(*dir / "TARNBEK.UND", *dir / "TARNBEK.UN$");
  const uint64_t second = Run(1);
  JournalIndex index = Index();
  ASSERT_EQ(index.Runs.size(), 2u);
  EXPECT_EQ(index.Runs[0].Id, first);
  EXPECT_EQ(index.Runs[1].Id, second);
  // A copy beside the journal was never finished: it goes.
  dir->WriteFile("TARNBEK.UN$", "half a copy");
  // Here the journal itself exists, so the copy is deleted unread and adds no run: two earlier
  // runs and this one make three.
  Run(1);
  EXPECT_FALSE(std::filesystem::exists(*dir / "TARNBEK.UN$"));
  EXPECT_EQ(Index().Runs.size(), 3u);
}

TEST_F(UndoJournalTest, WhatIfRunWritesNothing) {
  StartWhatIf();
  UndoJournal journal;
  std::string why;
  // An ASSERT would leave the test before StopWhatIf; EXPECT lets a failure run on to it.
  EXPECT_TRUE(journal.Prepare(&why));
  UndoMarks marks("/D", "GENERAL", "General");
  marks.Add(0, Header(1000000u, "A", "B").Raw);
  journal.Record(marks);
  journal.Close();
  StopWhatIf();
  EXPECT_FALSE(std::filesystem::exists(*dir / "TARNBEK.UND"));
}

// No file is not an error: Index() also expects the read itself to succeed.
TEST_F(UndoJournalTest, MissingJournalHasNoRuns) {
  EXPECT_TRUE(Index().Runs.empty());
}

}  // namespace
