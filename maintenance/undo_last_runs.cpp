#include "maintenance/undo_last_runs.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "bbsdata/message_base.h"
#include "bbsdata/undo_journal.h"
#include "bbsdata/user_record.h"
#include "console/activity_log.h"
#include "console/crt.h"
#include "console/file_message.h"
#include "console/job_refusal.h"
#include "console/pipe_output.h"
#include "console/report.h"
#include "console/text_helpers.h"
#include "maintenance/header_marking.h"
#include "maintenance/job_screen.h"

namespace {

constexpr int kRestoredColumn = 57, kNotRestoredColumn = 65;

void Log(std::string_view text) {
  LogEntry('@', text);
}

struct UndoCounts {
  uint64_t Restored = 0;     // Deleted cleared now
  uint64_t NotRestored = 0;  // the header is another message now, or gone
  uint64_t AlreadyBack = 0;  // the same message, not Deleted any more
  uint64_t MailRaised = 0;
  uint64_t MailNotRaised = 0;  // the user record is another user's now
  void Add(const UndoCounts& o) {
    Restored += o.Restored, NotRestored += o.NotRestored, AlreadyBack += o.AlreadyBack;
    MailRaised += o.MailRaised, MailNotRaised += o.MailNotRaised;
  }
};

std::string RunTitle(const UndoRun& run) {
  const DosDateTime& t = run.Started;
  std::string jobs;
  for (const std::string& job : run.Jobs) jobs += (jobs.empty() ? "" : " ") + job;
  return "Run Of " + std::string(DayName(t.DayOfWeek)) + " " + TwoDigits(uint16_t(t.Day)) + " " +
         std::string(MonthName(t.Month)) + " " + std::to_string(t.Year) + " " +
         TwoDigits(uint16_t(t.Hour)) + ":" + TwoDigits(uint16_t(t.Minute)) + ":" +
         TwoDigits(uint16_t(t.Second)) + " (" + jobs + ")";
}

// The waiting mail a private message took with it, given back once the
// message is back: only to the same user, never past 255.
void RaiseMail(const Bbs& bbs, std::optional<UserFile>& users, const UndoMark& mark,
               UndoCounts& counts) {
  if (!users) {
    auto opened = bbs.OpenUsers();
    if (!opened) {
      ++counts.MailNotRaised;
      return;
    }
    users = std::move(*opened);
  }
  std::optional<UserRecord> user = ReadNumberedUser(*users, mark.UserNumber);
  if (!user || !SameUserName(*user, mark.UserName) || user->MailWaiting() == 255) {
    ++counts.MailNotRaised;
    return;
  }
  user->SetMailWaiting(uint8_t(user->MailWaiting() + 1));
  users->Write(mark.UserNumber, *user);
  ++counts.MailRaised;
}

// Private mail, one message at a time under the lock the marking runs
// take, as a clean-up may be marking the same base at this moment.
void UndoMail(const Bbs& bbs, MessageHeaderFile& headers, const UndoChunk& chunk,
              UndoCounts& counts) {
  std::optional<UserFile> users;
  for (const UndoMark& mark : chunk.Marks) {
    RecordLock lock = headers.LockHeader(mark.Record);
    if (mark.Record >= headers.Count()) {
      ++counts.NotRestored;
      continue;
    }
    MessageHeader header = headers.Read(mark.Record);
    if (!mark.SameMessage(header.Raw)) {
      ++counts.NotRestored;
    } else if (!header.Has(MessageStatus::Deleted)) {
      ++counts.AlreadyBack;
    } else {
      header.SetFlag(MessageStatus::Deleted, false);
      headers.Write(mark.Record, header);
      ++counts.Restored;
      if (mark.MailLowered) RaiseMail(bbs, users, mark, counts);
    }
  }
  if (users) users->Close();
}

// The marks of a deletion by age, a block of adjacent headers at a time,
// each run of restored headers written with one write.
void UndoHeaders(MessageHeaderFile& headers, const UndoChunk& chunk, UndoCounts& counts) {
  const uint32_t count = headers.Count();
  std::vector<const UndoMark*> marks;
  for (const UndoMark& mark : chunk.Marks) {
    if (mark.Record < count) {
      marks.push_back(&mark);
    } else {
      ++counts.NotRestored;
    }
  }
  std::sort(marks.begin(), marks.end(),
            [](const UndoMark* a, const UndoMark* b) { return a->Record < b->Record; });
  HeaderBlock block;
  size_t next = 0;
  while (next < marks.size()) {
    const uint32_t first = marks[next]->Record;
    headers.ReadBlock(first, count, block);
    const uint32_t end = first + uint32_t(block.Size());
    for (; next < marks.size() && marks[next]->Record < end; ++next) {
      const UndoMark& mark = *marks[next];
      const size_t i = mark.Record - first;
      if (!mark.SameMessage(block.Image(i))) {
        ++counts.NotRestored;
      } else if (block.ClearFlag(i, MessageStatus::Deleted)) {
        ++counts.Restored;
      } else {
        ++counts.AlreadyBack;
      }
    }
    headers.WriteChanged(block);
  }
}

struct AreaUndo {
  std::string BaseName, AreaName;
  UndoCounts Counts;
};

void ShowArea(const AreaUndo& area) {
  StartNewLine();
  WritePiped("|03Restoring: |15");
  WriteData(BbsText(area.AreaName));  // a name from the journal: glyphs only
  WriteInColumn(kRestoredColumn, "|11" + std::to_string(area.Counts.Restored));
  WriteInColumn(kNotRestoredColumn, "|12" + std::to_string(area.Counts.NotRestored));
  ReportLine(area.AreaName + ": " + Counted(area.Counts.Restored, "message") + " back, " +
             std::to_string(area.Counts.NotRestored) + " not back");
  if (area.Counts.Restored != 0) {
    ReportAction("Restored " + Counted(area.Counts.Restored, "message") + " of " + area.BaseName +
                 std::string(kHeaderExtension) + ": Deleted cleared");
  }
  // The figures are the report line above; the log keeps its own line.
  const LogLinesTold figures('@');
  Log(PadText(area.AreaName, 45, '.', 'R') + " " + CountField(area.Counts.Restored, 5) + " " +
      CountField(area.Counts.NotRestored, 5));
}

// The chunks of one base in a row belong to one area of the run.
void UndoArea(const Bbs& bbs, const std::vector<UndoChunk>& chunks, AreaUndo& area) {
  uint64_t marks = 0;
  for (const UndoChunk& chunk : chunks) marks += chunk.Marks.size();
  auto headers = bbs.OpenHeaders(area.BaseName);
  if (!headers) {
    area.Counts.NotRestored += marks;
    const std::string path = bbs.BaseFilePath(area.BaseName, kHeaderExtension);
    if (std::string reason = BaseFileRefusal(path, headers.Error()); !reason.empty()) {
      RefuseJob('-', area.BaseName + std::string(kHeaderExtension) + " Cannot Be Written (" +
                         reason + "): " + path + " - " + std::to_string(marks) + " Messages Of " +
                         area.AreaName + " Were Not Restored (" +
                         FileTroubleText(path, headers.Error(), FileUse::Write) + ")");
    }
    return;
  }
  for (const UndoChunk& chunk : chunks) {
    if (chunk.Job.starts_with("/E:")) {
      UndoMail(bbs, *headers, chunk, area.Counts);
    } else {
      UndoHeaders(*headers, chunk, area.Counts);
    }
  }
  headers->Close();
}

UndoCounts UndoRunMarks(const Bbs& bbs, const UndoJournal& journal, const UndoRun& run) {
  UndoCounts total;
  std::vector<UndoChunk> chunks;
  auto flush = [&] {
    if (chunks.empty()) return;
    AreaUndo area{chunks.front().BaseName, chunks.front().AreaName, {}};
    UndoArea(bbs, chunks, area);
    ShowArea(area);
    total.Add(area.Counts);
    chunks.clear();
  };
  for (uint64_t offset : run.Chunks) {
    std::optional<UndoChunk> chunk = journal.ReadChunk(offset);
    if (!chunk) continue;  // the journal changed under us: another run dropped it
    if (!chunks.empty() && !SameBaseName(chunks.front().BaseName, chunk->BaseName)) flush();
    chunks.push_back(std::move(*chunk));
  }
  flush();
  return total;
}

}  // namespace

void UndoLastRuns(Bbs& bbs, int runs) {
  SetBackground(1);
  Log("Undoing Deleted Messages...");
  UndoJournal& journal = bbs.Journal();
  std::string why;
  std::optional<JournalIndex> index;
  // The undo drops no old run: /U:7 finds all seven.
  if (journal.Prepare(&why, false)) index = journal.ReadIndex(&why);
  if (!index) {
    WritePipedLine("|12Undo Journal " + std::string(kUndoJournalName) + " Cannot Be Used");
    RefuseJob('-', "Undo Journal Cannot Be Used (" + why + "): Nothing Was Undone");
    return;
  }
  if (index->DamagedBytes != 0) {
    RefuseJob('-', "Undo Journal " + std::string(kUndoJournalName) +
                       " Is Damaged: " + std::to_string(index->DamagedBytes) +
                       " Bytes From Offset " + std::to_string(index->DamagedAt) +
                       " Could Not Be Read; What They Named Cannot Be Undone");
  }
  // The last `runs` runs that marked messages, newest first. One that was
  // undone already is passed over, not replaced by an older one: a second
  // /U changes nothing, and /U:2 after /U takes back the run before.
  std::vector<const UndoRun*> chosen, passed;
  for (auto run = index->Runs.rbegin();
       run != index->Runs.rend() && int(chosen.size() + passed.size()) < runs; ++run) {
    if (run->Id == journal.RunId()) continue;  // this run's own marks
    (run->Undone ? passed : chosen).push_back(&*run);
  }
  for (const UndoRun* run : passed) {
    const std::string line = RunTitle(*run) + " Was Undone Before";
    WritePipedLine("|03" + line);
    Log(line);
  }
  if (chosen.empty()) {
    WritePipedLine(passed.empty() ? "|11Nothing To Undo: No Run Of /D Or /E: Has Marked A Message"
                                  : "|11Nothing To Undo");
    Log("Nothing To Undo");
    return;
  }
  GotoWindowColumn(kRestoredColumn);
  WritePiped("|11Back");
  WriteInColumn(kNotRestoredColumn, "|12Not Back");
  UndoCounts total;
  std::vector<uint64_t> undone;
  for (const UndoRun* run : chosen) {
    StartNewLine();
    WritePiped("|14" + RunTitle(*run));
    Log("Undoing " + RunTitle(*run));
    total.Add(UndoRunMarks(bbs, journal, *run));
    undone.push_back(run->Id);
  }
  journal.RecordUndone(undone);
  const std::string back =
      "Messages Back: " + std::to_string(total.Restored) +
      ", Not Back (Packed Or Changed Since): " + std::to_string(total.NotRestored);
  StartNewLine();
  WritePipedLine("|15" + back);
  Log(back);
  if (total.AlreadyBack != 0) {
    const std::string line =
        "Not Deleted Any More Before The Undo: " + std::to_string(total.AlreadyBack);
    WritePipedLine("|15" + line);
    Log(line);
  }
  if (total.MailRaised + total.MailNotRaised != 0) {
    std::string line = "Waiting Mail Counts Raised: " + std::to_string(total.MailRaised);
    if (total.MailNotRaised != 0)
      line += ", Not Raised (Another User Now): " + std::to_string(total.MailNotRaised);
    WritePipedLine("|15" + line);
    Log(line);
  }
}
