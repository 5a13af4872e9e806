#include "bbsdata/undo_journal.h"

#include <algorithm>
#include <array>
#include <optional>
#include <random>
#include <set>
#include <utility>

#include "bbsdata/le_bytes.h"
#include "bbsdata/message_dates.h"
#include "console/crt.h"
#include "console/file_message.h"
#include "console/platform/dos_files.h"
#include "console/platform/run_time_error.h"
#include "console/platform/what_if.h"
#include "console/version.h"

namespace {

// Every chunk: a signature, its kind, the run it belongs to, the length of
// what follows, that, and a checksum of everything after the signature.
constexpr std::array<uint8_t, 4> kSignature = {'U', 'N', 'D', 0x1A};
constexpr size_t kKindAt = 4, kRunAt = 8, kLengthAt = 16, kHeadSize = 20, kSumSize = 4;
constexpr uint8_t kRunStart = 'R', kMarks = 'M', kUndone = 'U';
// No chunk of this program comes near it: a block of 402 marks is ~60 KB.
constexpr uint32_t kMaxPayload = 16u << 20;

// The lock byte of TWITS.DAT that every run holds shared while it uses the
// journal, and that a run takes alone to drop old runs.
constexpr uint64_t kJournalLock = kPrivateLockBase;

// A Fletcher sum over the bytes as little-endian 32-bit words (the last
// one filled up with zero bytes): A is the sum of the words, B the sum of
// the A after each word, both modulo 2^64; the checksum is
// (A xor A >> 32) xor ((B xor B >> 32) * 0x9E3779B1), in 32 bits. It reads
// four bytes a step: a night's journal of half a million marks costs next
// to nothing to sum, and any byte cut or changed shows.
uint32_t Checksum(std::span<const uint8_t> bytes) {
  uint64_t a = 0, b = 0;
  const size_t whole = bytes.size() & ~size_t(3);
  for (size_t i = 0; i < whole; i += 4) {
    a += GetLong(bytes, i);
    b += a;
  }
  if (whole < bytes.size()) {
    uint32_t last = 0;
    for (size_t i = whole; i < bytes.size(); ++i) last |= uint32_t(bytes[i]) << (8 * (i - whole));
    a += last;
    b += a;
  }
  return uint32_t(a ^ (a >> 32)) ^ uint32_t(b ^ (b >> 32)) * 0x9E3779B1u;
}

template <class Bytes>
void PutBytes(Bytes& out, const void* data, size_t n) {
  const auto* p = static_cast<const uint8_t*>(data);
  out.insert(out.end(), p, p + n);
}
template <class Bytes>
void Put8(Bytes& out, uint8_t v) {
  out.push_back(v);
}
template <class Bytes>
void Put16(Bytes& out, uint16_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}
template <class Bytes>
void Put32(Bytes& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}
template <class Bytes>
void PutText(Bytes& out, std::string_view text) {
  const size_t n = std::min<size_t>(text.size(), 255);
  out.push_back(uint8_t(n));
  PutBytes(out, text.data(), n);
}
template <class Bytes>
void PutTime(Bytes& out, const DosDateTime& t) {
  Put16(out, uint16_t(t.Year));
  for (int v : {t.Month, t.Day, t.Hour, t.Minute, t.Second}) Put8(out, uint8_t(v));
}

// Reads a payload field by field; any read past its end leaves it failed.
class Reader {
 public:
  explicit Reader(std::span<const uint8_t> bytes) : b_(bytes) {}
  bool Ok() const { return ok_; }
  uint8_t U8() { return Take(1) ? b_[at_ - 1] : 0; }
  uint16_t U16() { return Take(2) ? GetWord(b_, at_ - 2) : 0; }
  uint32_t U32() { return Take(4) ? GetLong(b_, at_ - 4) : 0; }
  std::string Text() {
    const size_t n = U8();
    if (!Take(n)) return {};
    return std::string(reinterpret_cast<const char*>(b_.data() + at_ - n), n);
  }
  DosDateTime Time() {
    DosDateTime t;
    t.Year = U16();
    t.Month = U8(), t.Day = U8(), t.Hour = U8(), t.Minute = U8(), t.Second = U8();
    t.DayOfWeek = DayOfWeek(t.Year, t.Month, t.Day);
    return t;
  }

 private:
  bool Take(size_t n) {
    if (!ok_ || b_.size() - at_ < n) return ok_ = false;
    at_ += n;
    return true;
  }
  std::span<const uint8_t> b_;
  size_t at_ = 0;
  bool ok_ = true;
};

// The head of a chunk in the first kHeadSize bytes of `chunk`, for the
// payload after it, and its checksum appended.
template <class Bytes>
void CloseChunk(Bytes& chunk, uint8_t kind, uint64_t run) {
  std::copy(kSignature.begin(), kSignature.end(), chunk.begin());
  chunk[kKindAt] = kind;
  chunk[kKindAt + 1] = chunk[kKindAt + 2] = chunk[kKindAt + 3] = 0;
  PutLong(chunk, kRunAt, uint32_t(run));
  PutLong(chunk, kRunAt + 4, uint32_t(run >> 32));
  PutLong(chunk, kLengthAt, uint32_t(chunk.size() - kHeadSize));
  const uint32_t sum = Checksum(std::span(chunk).subspan(kKindAt));
  Put32(chunk, sum);
}

std::vector<uint8_t> MakeChunk(uint8_t kind, uint64_t run, std::span<const uint8_t> payload) {
  std::vector<uint8_t> chunk(kHeadSize);
  chunk.reserve(kHeadSize + payload.size() + kSumSize);
  PutBytes(chunk, payload.data(), payload.size());
  CloseChunk(chunk, kind, run);
  return chunk;
}

struct ChunkAt {
  uint64_t Offset = 0;
  uint8_t Kind = 0;
  uint64_t Run = 0;
  std::vector<uint8_t> Payload;
  uint64_t End() const { return Offset + kHeadSize + Payload.size() + kSumSize; }
};

enum class Found { Chunk, Damaged, End };

// The chunk at offset: Chunk, or Damaged when the bytes there are no whole
// chunk, or End when the file ends within it (a chunk cut short at the end,
// where a run was killed while writing).
Found ReadChunkAt(DosFile& file, uint64_t size, uint64_t offset, ChunkAt& chunk) {
  if (offset >= size) return Found::End;
  std::array<uint8_t, kHeadSize> head{};
  if (size - offset < kHeadSize) return Found::End;
  file.ReadAt(offset, head);
  if (!std::equal(kSignature.begin(), kSignature.end(), head.begin())) return Found::Damaged;
  const uint32_t length = GetLong(head, kLengthAt);
  if (length > kMaxPayload) return Found::Damaged;
  if (size - offset < kHeadSize + uint64_t(length) + kSumSize) return Found::End;
  std::vector<uint8_t> bytes(kHeadSize + length + kSumSize);
  file.ReadAt(offset, bytes);
  const uint32_t sum = GetLong(bytes, kHeadSize + length);
  if (Checksum(std::span(bytes).subspan(kKindAt, kHeadSize + length - kKindAt)) != sum) {
    return Found::Damaged;
  }
  chunk.Offset = offset;
  chunk.Kind = head[kKindAt];
  chunk.Run = uint64_t(GetLong(head, kRunAt)) | uint64_t(GetLong(head, kRunAt + 4)) << 32;
  chunk.Payload.assign(bytes.begin() + kHeadSize, bytes.end() - kSumSize);
  return Found::Chunk;
}

// The offset of the first signature at or after `from` that starts a whole
// chunk, or nothing when the rest of the file holds none. The file is read a
// window at a time; windows overlap by a signature less one byte, so that a
// signature across two windows is still found.
std::optional<uint64_t> NextWholeChunk(DosFile& file, uint64_t size, uint64_t from) {
  ChunkAt chunk;
  std::vector<uint8_t> window(size_t{64} * 1024);
  uint64_t next = from;
  while (next < size) {
    const size_t got = file.ReadAt(next, window);
    if (got < kSignature.size()) break;
    for (size_t i = 0; i + kSignature.size() <= got; ++i) {
      if (std::equal(kSignature.begin(), kSignature.end(), window.begin() + std::ptrdiff_t(i)) &&
          ReadChunkAt(file, size, next + i, chunk) == Found::Chunk) {
        return next + i;
      }
    }
    next += got - (kSignature.size() - 1);
  }
  return std::nullopt;
}

// Every whole chunk of the file in order. Bytes that are no chunk (what a
// write cut short left before the chunks of later runs) are passed over up
// to the next signature that starts a whole chunk, and counted.
template <class Visit>
void ForEachChunk(DosFile& file, JournalIndex* damage, Visit visit) {
  const uint64_t size = file.Size();
  uint64_t offset = 0;
  ChunkAt chunk;
  while (offset < size) {
    Found found = ReadChunkAt(file, size, offset, chunk);
    if (found == Found::Chunk) {
      visit(chunk);
      offset = chunk.End();
      continue;
    }
    const std::optional<uint64_t> resumeAt = NextWholeChunk(file, size, offset + 1);
    // A chunk cut short at the very end is no damage: the run that wrote it
    // was stopped before it changed the headers it named.
    if (!resumeAt && found == Found::End) return;
    const uint64_t next = resumeAt.value_or(size);
    if (damage) {
      if (damage->DamagedBytes == 0) damage->DamagedAt = offset;
      damage->DamagedBytes += next - offset;
    }
    offset = next;
  }
}

JournalIndex IndexOf(DosFile& file) {
  JournalIndex index;
  ForEachChunk(file, &index, [&](const ChunkAt& chunk) {
    auto run = std::find_if(index.Runs.begin(), index.Runs.end(),
                            [&](const UndoRun& r) { return r.Id == chunk.Run; });
    if (chunk.Kind == kRunStart) {
      if (run != index.Runs.end()) return;
      Reader read(chunk.Payload);
      UndoRun started;
      started.Id = chunk.Run;
      started.Started = read.Time();
      index.Runs.push_back(started);
      return;
    }
    if (run == index.Runs.end()) return;  // its start was dropped with its run
    if (chunk.Kind == kUndone) run->Undone = true;
    if (chunk.Kind == kMarks) {
      run->Chunks.push_back(chunk.Offset);
      Reader read(chunk.Payload);
      std::string job = read.Text();
      if (std::find(run->Jobs.begin(), run->Jobs.end(), job) == run->Jobs.end())
        run->Jobs.push_back(job);
    }
  });
  return index;
}

// The number of runs, from the chunk heads alone, without reading what the
// chunks hold: a run that starts reads no more of a long journal than that.
// Bytes that are no chunk head send it to the whole reading.
size_t CountRuns(DosFile& file) {
  const uint64_t size = file.Size();
  size_t runs = 0;
  std::array<uint8_t, kHeadSize> head{};
  for (uint64_t offset = 0; offset < size;) {
    if (size - offset < kHeadSize) break;  // cut short at the end
    file.ReadAt(offset, head);
    const uint32_t length = GetLong(head, kLengthAt);
    if (!std::equal(kSignature.begin(), kSignature.end(), head.begin()) || length > kMaxPayload) {
      return IndexOf(file).Runs.size();
    }
    if (head[kKindAt] == kRunStart) ++runs;
    offset += kHeadSize + uint64_t(length) + kSumSize;
  }
  return runs;
}

uint64_t NewRunId() {
  std::random_device random;
  uint64_t id = uint64_t(random()) << 32 | random();
  // The moment too, in case the host's source of randomness is poor.
  id ^= uint64_t(DateStamp(Now())) * 0x9E3779B97F4A7C15ull;
  return id == 0 ? 1 : id;
}

std::string OpenRefusal(std::string_view name, int error) {
  return std::string(name) + ": " + FileTroubleText(name, error, FileUse::Write);
}

}  // namespace

bool UndoMark::SameMessage(std::span<const uint8_t, MessageHeader::Size> header) const {
  auto sameName = [&](size_t at, const std::string& name) {
    const size_t n = std::min<size_t>(header[at], PartyLayout::kMaxName);
    return n == name.size() && std::equal(name.begin(), name.end(), header.data() + at + 1,
                                          [](char a, uint8_t b) { return uint8_t(a) == b; });
  };
  return GetLong(header, HeaderLayout::DateStamp) == DateStamp &&
         GetInt32(header, HeaderLayout::TextStart) == TextStart &&
         GetWord(header, HeaderLayout::TextLength) == TextLength &&
         sameName(HeaderLayout::From + PartyLayout::Name, FromName) &&
         sameName(HeaderLayout::To + PartyLayout::Name, ToName);
}

UndoMarks::UndoMarks(std::string_view job, std::string_view baseName, std::string_view areaName)
    : chunk_(kHeadSize, 0) {
  PutText(chunk_, job);
  PutText(chunk_, baseName);
  PutText(chunk_, areaName);
  countAt_ = chunk_.size();
  Put32(chunk_, 0);
}

void UndoMarks::Add(uint32_t record, std::span<const uint8_t, MessageHeader::Size> header) {
  AddMail(record, header, 0, nullptr);
}

void UndoMarks::AddMail(uint32_t record, std::span<const uint8_t, MessageHeader::Size> header,
                        uint16_t userNumber, const UserRecord* user) {
  const size_t from =
      std::min<size_t>(header[HeaderLayout::From + PartyLayout::Name], PartyLayout::kMaxName);
  const size_t to =
      std::min<size_t>(header[HeaderLayout::To + PartyLayout::Name], PartyLayout::kMaxName);
  const size_t name =
      user ? std::min<size_t>(user->Raw[UserLayout::Name], UserRecord::kMaxName) : 0;
  // Written where it goes, in room the buffer gives without zeroing it: a
  // nightly run adds half a million of them.
  constexpr size_t kMaxEntry = 4 + 4 + 4 + 2 + 1 + 3 * (1 + PartyLayout::kMaxName) + 1 + 2 + 1;
  const size_t at = chunk_.size();
  // Room for a block of a nightly run at once, so that adding one does not
  // grow the buffer.
  if (chunk_.capacity() < at + kMaxEntry) chunk_.reserve(at + size_t{402} * 64);
  chunk_.resize(at + kMaxEntry);
  uint8_t* const start = chunk_.data() + at;
  uint8_t* p = start;
  auto put = [&p](const uint8_t* bytes, size_t n) {
    std::copy(bytes, bytes + n, p);
    p += n;
  };
  for (int i = 0; i < 4; ++i) *p++ = uint8_t(record >> (8 * i));
  put(header.data() + HeaderLayout::DateStamp, 4);
  put(header.data() + HeaderLayout::TextStart, 4);
  put(header.data() + HeaderLayout::TextLength, 2);
  *p++ = header[HeaderLayout::Status];
  *p++ = uint8_t(from);
  put(header.data() + HeaderLayout::From + PartyLayout::Name + 1, from);
  *p++ = uint8_t(to);
  put(header.data() + HeaderLayout::To + PartyLayout::Name + 1, to);
  *p++ = user ? 1 : 0;
  if (user) {
    *p++ = uint8_t(userNumber);
    *p++ = uint8_t(userNumber >> 8);
    *p++ = uint8_t(name);
    put(user->Raw.data() + UserLayout::Name + 1, name);
    *p++ = user->MailWaiting();
  }
  chunk_.resize(at + size_t(p - start));
  PutLong(chunk_, countAt_, uint32_t(++count_));
}

void UndoMarks::Clear() {
  chunk_.resize(countAt_ + 4);
  count_ = 0;
  PutLong(chunk_, countAt_, 0);
}

UndoJournal::UndoJournal(std::string path, std::string lockFile)
    : path_(std::move(path)), lockFile_(std::move(lockFile)) {}

uint64_t UndoJournal::RunId() {
  if (runId_ == 0) runId_ = NewRunId();
  return runId_;
}

UndoJournal::~UndoJournal() {
  active_.Release();
}

bool UndoJournal::Prepare(std::string* why, bool dropOldRuns) {
  if (prepared_) return true;
  if (WhatIfRun()) return prepared_ = true;
  auto anchor = DosFile::Open(lockFile_, OpenMode::ReadWrite);
  if (!anchor) {
    *why = OpenRefusal(lockFile_, anchor.Error());
    return false;
  }
  anchor_ = std::make_unique<DosFile>(std::move(*anchor));
  DosFile& anchorFile = *anchor_;
  if (std::optional<RecordLock> alone =
          RecordLock::TryTake(anchorFile, kJournalLock, LockKind::Exclusive)) {
    Tidy(dropOldRuns);
    alone->Release();
  }
  active_ = RecordLock::Take(anchorFile, kJournalLock, LockKind::Shared);
  auto append = DosFile::Open(path_, OpenMode::Append);
  if (!append && append.Error() == DosError::kFileNotFound) {
    // Another run may make it at the same moment; then it is there to append to.
    if (auto made = DosFile::Open(path_, OpenMode::CreateNew)) made->Close();
    append = DosFile::Open(path_, OpenMode::Append);
  }
  if (!append) {
    *why = OpenRefusal(path_, append.Error());
    Close();
    return false;
  }
  append_ = std::make_unique<DosFile>(std::move(*append));
  return prepared_ = true;
}

// Alone with the journal: a copy left by a run stopped while it dropped old
// runs is finished or removed, and a journal of seven runs or more keeps
// the last six, so that with this run's it holds seven.
void UndoJournal::Tidy(bool dropOldRuns) {
  const std::string copy = CopyPath();
  const bool journal = DosFile::Open(path_, OpenMode::ReadOnly).has_value();
  if (DosFile::Open(copy, OpenMode::ReadOnly)) {
    // The copy is whole only once the journal is gone: then it is the journal.
    if (journal) {
      EraseFile(copy);
    } else if (RenameFile(copy, path_) != 0) {
      return;
    }
  }
  if (!dropOldRuns) return;
  auto file = DosFile::Open(path_, OpenMode::ReadOnly);
  if (!file) return;
  const size_t runs = CountRuns(*file);
  file->Close();
  if (runs >= size_t(kUndoRunsKept)) Compact(kUndoRunsKept - 1);
}

void UndoJournal::Compact(int keep) {
  const std::string copy = CopyPath();
  auto file = DosFile::Open(path_, OpenMode::ReadOnly);
  if (!file) return;
  const JournalIndex index = IndexOf(*file);
  std::set<uint64_t> kept;
  for (size_t i = index.Runs.size() > size_t(keep) ? index.Runs.size() - size_t(keep) : 0;
       i < index.Runs.size(); ++i) {
    kept.insert(index.Runs[i].Id);
  }
  auto out = DosFile::Open(copy, OpenMode::Create);
  if (!out) return;
  std::vector<uint8_t> pending;
  ForEachChunk(*file, nullptr, [&](const ChunkAt& chunk) {
    if (!kept.count(chunk.Run)) return;
    std::vector<uint8_t> bytes = MakeChunk(chunk.Kind, chunk.Run, chunk.Payload);
    pending.insert(pending.end(), bytes.begin(), bytes.end());
    if (pending.size() >= (1u << 20)) {
      out->Append(pending);
      pending.clear();
    }
  });
  if (!pending.empty()) out->Append(pending);
  out->Close();
  file->Close();
  // Removed first, as DOS never renames over a file; a run stopped between
  // the two finds the copy alone and takes it as the journal (Tidy).
  if (EraseFile(path_) != 0) {
    EraseFile(copy);
    return;
  }
  RenameFile(copy, path_);
}

std::vector<uint8_t> UndoJournal::StartChunk() {
  std::vector<uint8_t> payload;
  PutTime(payload, Now());
  PutText(payload, kTarnbekVersion);
  return MakeChunk(kRunStart, RunId(), payload);
}

void UndoJournal::Record(UndoMarks& marks) {
  if (WhatIfRun() || marks.Empty()) return;
  if (!append_) throw RunTimeError(DosError::kFileNotOpen, path_ + ": not prepared");
  if (!started_) append_->Append(StartChunk());
  started_ = true;
  // The marks are closed into a chunk where they stand, written with one
  // write, and opened again for the next block.
  CloseChunk(marks.chunk_, kMarks, RunId());
  try {
    append_->Append(marks.chunk_);
  } catch (...) {
    marks.chunk_.resize(marks.chunk_.size() - kSumSize);
    throw;
  }
  marks.chunk_.resize(marks.chunk_.size() - kSumSize);
}

void UndoJournal::RecordUndone(const std::vector<uint64_t>& runIds) {
  if (WhatIfRun() || runIds.empty()) return;
  if (!append_) throw RunTimeError(DosError::kFileNotOpen, path_ + ": not prepared");
  std::vector<uint8_t> payload, bytes;
  PutTime(payload, Now());
  for (uint64_t id : runIds) {
    std::vector<uint8_t> chunk = MakeChunk(kUndone, id, payload);
    bytes.insert(bytes.end(), chunk.begin(), chunk.end());
  }
  append_->Append(bytes);
}

std::optional<JournalIndex> UndoJournal::ReadIndex(std::string* why) const {
  auto file = DosFile::Open(path_, OpenMode::ReadOnly);
  if (!file) {
    if (file.Error() == DosError::kFileNotFound) return JournalIndex{};
    *why = OpenRefusal(path_, file.Error());
    return std::nullopt;
  }
  JournalIndex index = IndexOf(*file);
  file->Close();
  if (index.Runs.size() > size_t(kUndoRunsKept)) {
    index.Runs.erase(index.Runs.begin(), index.Runs.end() - std::ptrdiff_t(kUndoRunsKept));
  }
  return index;
}

std::optional<UndoChunk> UndoJournal::ReadChunk(uint64_t offset) const {
  auto file = DosFile::Open(path_, OpenMode::ReadOnly);
  if (!file) return std::nullopt;
  ChunkAt chunk;
  const Found found = ReadChunkAt(*file, file->Size(), offset, chunk);
  file->Close();
  if (found != Found::Chunk || chunk.Kind != kMarks) return std::nullopt;
  Reader read(chunk.Payload);
  UndoChunk marks;
  marks.Job = read.Text();
  marks.BaseName = read.Text();
  marks.AreaName = read.Text();
  const uint32_t count = read.U32();
  for (uint32_t i = 0; i < count && read.Ok(); ++i) {
    UndoMark mark;
    mark.Record = read.U32();
    mark.DateStamp = read.U32();
    mark.TextStart = int32_t(read.U32());
    mark.TextLength = read.U16();
    mark.Status = read.U8();
    mark.FromName = read.Text();
    mark.ToName = read.Text();
    mark.MailLowered = read.U8() != 0;
    if (mark.MailLowered) {
      mark.UserNumber = read.U16();
      mark.UserName = read.Text();
      mark.MailWaiting = read.U8();
    }
    marks.Marks.push_back(std::move(mark));
  }
  if (!read.Ok()) return std::nullopt;
  return marks;
}

void UndoJournal::Close() {
  if (append_ && append_->IsOpen()) append_->Close();
  append_.reset();
  active_.Release();
  if (anchor_ && anchor_->IsOpen()) anchor_->Close();
  anchor_.reset();
  prepared_ = false;
}
