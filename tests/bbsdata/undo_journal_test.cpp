#include "bbsdata/undo_journal.h"

#include <filesystem>

#include "bbsdata/le_bytes.h"
#include "console/platform/what_if.h"
#include "support/console_fixture.h"
#include "support/temp_dir.h"

namespace {

class UndoJournalTest : public ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    dir.emplace();
    dir->WriteFile("TWITS.DAT", std::string(12952, '\0'));
  }
  void TearDown() override {
    dir.reset();
    ConsoleTest::TearDown();
  }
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
    for (int i = 0; i < n; ++i)
      marks.Add(uint32_t(i), Header(1000000u + uint32_t(i), "A", "B").Raw);
    journal.Record(marks);
    const uint64_t id = journal.RunId();
    journal.Close();
    return id;
  }
  JournalIndex Index() const {
    std::string why;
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
  const MessageHeader first = Header(2147644800u, "Sysop", "Anna");  // after 2038
  const MessageHeader second = Header(789004800u, std::string(40, 'x'), "");
  mail.AddMail(12, first.Raw, 1, &anna);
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
  EXPECT_EQ(run.Jobs, (std::vector<std::string>{"/E:30", "/D"}));
  EXPECT_EQ(run.Started.Year, TestMoment().Year);
  EXPECT_EQ(run.Started.Second, TestMoment().Second);
  ASSERT_EQ(run.Chunks.size(), 2u);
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
  EXPECT_TRUE(b.SameMessage(second.Raw));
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
  other.SetFlag(MessageStatus::Deleted);
  other.SetSubject("The BBS may change this");
  EXPECT_TRUE(mark.SameMessage(other.Raw));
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
  EXPECT_EQ(index->Runs.back().Id, busy.RunId());
  for (const UndoRun& run : index->Runs) chunks += run.Chunks.size();
  EXPECT_EQ(chunks, 7u);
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
  EXPECT_EQ(after.DamagedBytes, 30u);
  EXPECT_EQ(after.DamagedAt, whole.size());
}

TEST_F(UndoJournalTest, DamagedBytesAreSkippedToTheNextChunk) {
  Run(3);
  const std::string one = dir->ReadFile("TARNBEK.UND");
  const uint64_t second = Run(2);
  std::string bytes = dir->ReadFile("TARNBEK.UND");
  bytes[one.size() / 2] ^= 0x55;  // within the first run's marks
  dir->WriteFile("TARNBEK.UND", bytes);
  JournalIndex index = Index();
  ASSERT_EQ(index.Runs.size(), 2u);
  EXPECT_TRUE(index.Runs[0].Chunks.empty()) << "the first run's start stands, its marks do not";
  EXPECT_EQ(index.Runs[1].Id, second);
  EXPECT_EQ(index.Runs[1].Chunks.size(), 1u);
  EXPECT_GT(index.DamagedBytes, 0u);
  EXPECT_LT(index.DamagedAt, one.size());
}

TEST_F(UndoJournalTest, CopyLeftByAStoppedRewriteBecomesTheJournal) {
  const uint64_t first = Run(1);
  std::filesystem::rename(*dir / "TARNBEK.UND", *dir / "TARNBEK.UN$");
  const uint64_t second = Run(1);
  JournalIndex index = Index();
  ASSERT_EQ(index.Runs.size(), 2u);
  EXPECT_EQ(index.Runs[0].Id, first);
  EXPECT_EQ(index.Runs[1].Id, second);
  // A copy beside the journal was never finished: it goes.
  dir->WriteFile("TARNBEK.UN$", "half a copy");
  Run(1);
  EXPECT_FALSE(std::filesystem::exists(*dir / "TARNBEK.UN$"));
  EXPECT_EQ(Index().Runs.size(), 3u);
}

TEST_F(UndoJournalTest, WhatIfRunWritesNothing) {
  StartWhatIf();
  UndoJournal journal;
  std::string why;
  EXPECT_TRUE(journal.Prepare(&why));
  UndoMarks marks("/D", "GENERAL", "General");
  marks.Add(0, Header(1000000u, "A", "B").Raw);
  journal.Record(marks);
  journal.Close();
  StopWhatIf();
  EXPECT_FALSE(std::filesystem::exists(*dir / "TARNBEK.UND"));
}

TEST_F(UndoJournalTest, MissingJournalHasNoRuns) {
  EXPECT_TRUE(Index().Runs.empty());
}

}  // namespace
