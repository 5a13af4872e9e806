#include "bbsdata/undo_journal.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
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
// (A xor A >> 32) xor ((B xor B >> 32) * 0x9E3779B1), in 32 bits. Any byte
// cut or changed shows.
//
// A night's journal of half a million marks is summed as it is written, so
// the words are summed in four lanes, word k of every group of four in
// lane k: S[k] sums the words of its lane and P[k] the S[k] after each
// group. Over J groups, A is the sum of the S[k], and B, the sum of
// (4 J - i) w[i] over the words, is 4 times the sum of the P[k] less the
// sum of k S[k]; the words after the last whole group go on one by one.
uint32_t Checksum(std::span<const uint8_t> bytes) {
  // A word as little-endian, read as one load where the host is.
  auto word = [p = bytes.data()](size_t at) -> uint64_t {
    if constexpr (std::endian::native == std::endian::little) {
      uint32_t w;
      std::memcpy(&w, p + at, sizeof w);
      return w;
    } else {
      return uint32_t(p[at]) | uint32_t(p[at + 1]) << 8 | uint32_t(p[at + 2]) << 16 |
             uint32_t(p[at + 3]) << 24;
    }
  };
  constexpr size_t kLanes = 4;
  const size_t whole = bytes.size() & ~size_t(3);
  const size_t groups = whole / (4 * kLanes);
  uint64_t s0 = 0, s1 = 0, s2 = 0, s3 = 0, p0 = 0, p1 = 0, p2 = 0, p3 = 0;
  for (size_t at = 0; at < 4 * kLanes * groups; at += 4 * kLanes) {
    s0 += word(at);
    s1 += word(at + 4);
    s2 += word(at + 8);
    s3 += word(at + 12);
    p0 += s0;
    p1 += s1;
    p2 += s2;
    p3 += s3;
  }
  const uint64_t sums[kLanes] = {s0, s1, s2, s3}, prefixes[kLanes] = {p0, p1, p2, p3};
  uint64_t a = 0, b = 0;
  for (size_t k = 0; k < kLanes; ++k) {
    a += sums[k];
    b += kLanes * prefixes[k] - k * sums[k];
  }
  for (size_t i = 4 * kLanes * groups; i < whole; i += 4) {
    a += word(i);
    b += a;
  }
  if (whole < bytes.size()) {
    uint32_t last = 0;
    for (size_t k = whole; k < bytes.size(); ++k) last |= uint32_t(bytes[k]) << (8 * (k - whole));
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

// Closes a chunk whose payload is bytes kHeadSize .. used - 1 of `room`:
// its head goes in front, its checksum after it (room holds kSumSize bytes
// more). Returns the chunk's length.
size_t SealChunk(std::span<uint8_t> room, size_t used, uint8_t kind, uint64_t run) {
  std::copy(kSignature.begin(), kSignature.end(), room.begin());
  room[kKindAt] = kind;
  room[kKindAt + 1] = room[kKindAt + 2] = room[kKindAt + 3] = 0;
  PutLong(room, kRunAt, uint32_t(run));
  PutLong(room, kRunAt + 4, uint32_t(run >> 32));
  PutLong(room, kLengthAt, uint32_t(used - kHeadSize));
  PutLong(room, used, Checksum(room.subspan(kKindAt, used - kKindAt)));
  return used + kSumSize;
}

std::vector<uint8_t> MakeChunk(uint8_t kind, uint64_t run, std::span<const uint8_t> payload) {
  std::vector<uint8_t> chunk(kHeadSize + payload.size() + kSumSize);
  std::copy(payload.begin(), payload.end(), chunk.begin() + std::ptrdiff_t(kHeadSize));
  SealChunk(chunk, kHeadSize + payload.size(), kind, run);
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

namespace {

// The most one mark takes: record, stamp, text start and length, status,
// three names with their length bytes, the mail flag, the user number and
// the count.
constexpr size_t kMaxMark = 4 + 4 + 4 + 2 + 1 + 3 * (1 + PartyLayout::kMaxName) + 1 + 2 + 1;

// A name of a record as the journal holds it: its length byte, at most 36,
// then the characters. The field's 36 characters are copied whole, so that
// the copy is one of fixed size; the room after the name takes the rest,
// and the next field is written over it.
uint8_t* PutName(uint8_t* out, const uint8_t* field) {
  const uint8_t n = std::min<uint8_t>(field[0], PartyLayout::kMaxName);
  std::memcpy(out + 1, field + 1, PartyLayout::kMaxName);
  out[0] = n;
  return out + 1 + n;
}

}  // namespace

UndoMarks::UndoMarks(std::string_view job, std::string_view baseName, std::string_view areaName) {
  std::vector<uint8_t> head(kHeadSize, 0);
  PutText(head, job);
  PutText(head, baseName);
  PutText(head, areaName);
  countAt_ = head.size();
  Put32(head, 0);
  // Room for a block of 402 marks of names as they mostly are (a mark of
  // two names of a dozen characters takes some 40 bytes), so that a nightly
  // run seldom grows the buffer.
  chunk_.resize(head.size() + size_t{402} * 64 + kMaxMark + kSumSize);
  std::copy(head.begin(), head.end(), chunk_.begin());
  used_ = head.size();
}

uint8_t* UndoMarks::Room() {
  if (chunk_.size() < used_ + kMaxMark + kSumSize) Grow();
  return chunk_.data() + used_;
}

void UndoMarks::Grow() {
  chunk_.resize(2 * chunk_.size() + kMaxMark);
}

void UndoMarks::Add(uint32_t record, std::span<const uint8_t, MessageHeader::Size> header) {
  // Written where it goes, in room the buffer already has: a nightly run
  // adds half a million of them.
  uint8_t* p = Room();
  const uint8_t* h = header.data();
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(record >> (8 * i));
  std::memcpy(p + 4, h + HeaderLayout::DateStamp, 4);
  std::memcpy(p + 8, h + HeaderLayout::TextStart, 4 + 2);  // TextStart, then TextLength
  p[14] = h[HeaderLayout::Status];
  p = PutName(p + 15, h + HeaderLayout::From + PartyLayout::Name);
  p = PutName(p, h + HeaderLayout::To + PartyLayout::Name);
  *p++ = 0;  // no mail count lowered
  used_ = size_t(p - chunk_.data());
  ++count_;
}

void UndoMarks::AddMail(uint32_t record, std::span<const uint8_t, MessageHeader::Size> header,
                        uint16_t userNumber, const UserRecord* user) {
  Add(record, header);
  if (!user) return;
  uint8_t* p = chunk_.data() + used_ - 1;
  *p++ = 1;
  *p++ = uint8_t(userNumber);
  *p++ = uint8_t(userNumber >> 8);
  p = PutName(p, user->Raw.data() + UserLayout::Name);
  *p++ = user->MailWaiting();
  used_ = size_t(p - chunk_.data());
}

void UndoMarks::Clear() {
  used_ = countAt_ + 4;
  count_ = 0;
}

std::span<const uint8_t> UndoMarks::Seal(uint64_t run) {
  PutLong(chunk_, countAt_, uint32_t(count_));
  return std::span(chunk_).first(SealChunk(chunk_, used_, kMarks, run));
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
  // The marks are closed into a chunk where they stand and written with
  // one write.
  append_->Append(marks.Seal(RunId()));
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
