// TARNBEK.UND, the undo journal in the BBS main directory: what the runs that
// mark headers deleted (/D, /E:) changed, so that /U can take it back until
// the BBS packs its bases. Each run writes, before it changes anything, the
// headers it is about to mark (enough of each to know it again) and, for
// private mail, the waiting-mail count it lowers with it; after a kill the
// journal holds at least what was done.
//
// The file is a run of chunks, only ever appended to, each with its own
// signature and checksum, so that a chunk cut short by a kill or a full disk
// is passed over and nothing after it is lost (doc/undo-journal.md has the
// layout). It keeps the last seven runs: a run that starts when seven are
// there first copies the last six to TARNBEK.UN$ and renames that into
// place. Several runs at once share the journal: each holds a shared lock
// while it appends (one write per chunk, so two runs never mix their
// bytes), and only a run that finds itself alone may drop old runs.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "bbsdata/byte_buffer.h"
#include "bbsdata/message_header.h"
#include "bbsdata/user_record.h"
#include "console/model/date_time.h"
#include "console/record_lock.h"

class DosFile;

inline constexpr std::string_view kUndoJournalName = "TARNBEK.UND";
inline constexpr std::string_view kUndoJournalCopyName = "TARNBEK.UN$";
inline constexpr int kUndoRunsKept = 7;

// One header a run marked, as it was before: its identity and the waiting
// mail lowered with it.
struct UndoMark {
  uint32_t Record = 0;
  uint32_t DateStamp = 0;
  int32_t TextStart = 0;
  uint16_t TextLength = 0;
  uint8_t Status = 0;  // before Deleted was set
  std::string FromName, ToName;
  bool MailLowered = false;  // the recipient's MailWaiting went down by one
  uint16_t UserNumber = 0;
  std::string UserName;
  uint8_t MailWaiting = 0;  // before it was lowered

  // Whether the header at that record is still this message: the same
  // stamp, text and names. After the BBS packed its base it is another.
  bool SameMessage(std::span<const uint8_t, MessageHeader::Size> header) const;
};

// The marks of one base in one run, built up as a job decides them and
// written as one chunk.
class UndoMarks {
 public:
  // The job ("/D", "/E:30"), the base's file name and the area's name as
  // the sysop knows it.
  UndoMarks(std::string_view job, std::string_view baseName, std::string_view areaName);

  // A header about to be marked, as read (before Deleted is set).
  void Add(uint32_t record, std::span<const uint8_t, MessageHeader::Size> header);
  // A private message about to be marked, with the recipient's record as
  // read before its count is lowered; nullptr when no count is lowered.
  void AddMail(uint32_t record, std::span<const uint8_t, MessageHeader::Size> header,
               uint16_t userNumber, const UserRecord* user);
  size_t Count() const { return count_; }
  bool Empty() const { return count_ == 0; }
  // Forgets the marks, keeping the job and names, for the next block.
  void Clear();

 private:
  friend class UndoJournal;
  // Room for one more mark (and the checksum after it) at used_.
  uint8_t* Room();
  // Apart from Room, which a nightly run calls half a million times: the
  // buffer seldom grows.
  [[gnu::noinline]] void Grow();
  // The chunk of the marks so far, head and checksum written, for the run.
  std::span<const uint8_t> Seal(uint64_t run);
  ByteBuffer chunk_;    // room for the chunk being built: its head, then the marks
  size_t used_ = 0;     // the bytes of it built so far
  size_t countAt_ = 0;  // where the mark count sits in it
  size_t count_ = 0;
};

// The marks of one chunk as read back.
struct UndoChunk {
  std::string Job, BaseName, AreaName;
  std::vector<UndoMark> Marks;
};

struct UndoRun {
  uint64_t Id = 0;
  DosDateTime Started;
  bool Undone = false;
  std::vector<uint64_t> Chunks;   // offsets of its marks chunks, in order
  std::vector<std::string> Jobs;  // the jobs that marked, in order ("/E:30", "/D")
};

struct JournalIndex {
  std::vector<UndoRun> Runs;  // oldest first; at most the last seven
  uint64_t DamagedBytes = 0;  // bytes between chunks that are no chunk
  uint64_t DamagedAt = 0;     // where the first such bytes begin
};

class UndoJournal {
 public:
  // The journal and the file whose lock the runs share for it (TWITS.DAT,
  // open for the whole of every run and never replaced).
  explicit UndoJournal(std::string path = std::string(kUndoJournalName),
                       std::string lockFile = "TWITS.DAT");
  UndoJournal(UndoJournal&&) = default;
  UndoJournal& operator=(UndoJournal&&) = default;
  ~UndoJournal();

  // Makes the journal ready for this run's chunks: TARNBEK.UND opened for
  // appending (made when missing), and, when `dropOldRuns` and this run is
  // alone, the runs before the last six dropped. False, with the reason,
  // when it cannot be written: the job must then change nothing. In a
  // what-if run nothing is ever written: true.
  bool Prepare(std::string* why, bool dropOldRuns = true);
  // Appends the marks as one chunk (after this run's start chunk, the first
  // time), with one write, before the caller writes the headers. A failing
  // write is a run-time error; call Prepare first.
  void Record(UndoMarks& marks);
  // This run's number in the journal, made on first use.
  uint64_t RunId();

  // The runs in the journal, oldest first; nothing, with the reason, when it
  // exists but cannot be read. A journal that does not exist has no runs.
  std::optional<JournalIndex> ReadIndex(std::string* why) const;
  // The marks chunk at an offset the index gave; nothing when it no longer
  // reads as one.
  std::optional<UndoChunk> ReadChunk(uint64_t offset) const;
  // Appends that the runs were undone (Prepare first).
  void RecordUndone(const std::vector<uint64_t>& runIds);

  // Ends this run's use: the append handle closed, the shared lock released.
  void Close();

 private:
  void Tidy(bool dropOldRuns);
  void Compact(int keep);
  std::vector<uint8_t> StartChunk();
  // TARNBEK.UN$ beside TARNBEK.UND: the journal being rewritten.
  std::string CopyPath() const { return path_.substr(0, path_.size() - 1) + "$"; }

  std::string path_, lockFile_;
  uint64_t runId_ = 0;
  bool prepared_ = false, started_ = false;
  std::unique_ptr<DosFile> anchor_;  // the lock file, while this run uses the journal
  RecordLock active_;                // shared while appending; exclusive to drop runs
  std::unique_ptr<DosFile> append_;
};
