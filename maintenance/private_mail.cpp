#include "maintenance/private_mail.h"

#include <map>
#include <optional>
#include <string>

#include "bbsdata/le_bytes.h"
#include "bbsdata/message_base.h"
#include "bbsdata/message_dates.h"
#include "bbsdata/message_header.h"
#include "bbsdata/undo_journal.h"
#include "bbsdata/user_record.h"
#include "console/activity_log.h"
#include "console/crt.h"
#include "console/file_message.h"
#include "console/frames.h"
#include "console/job_refusal.h"
#include "console/pipe_output.h"
#include "console/program_exit.h"
#include "console/report.h"
#include "console/test_seam.h"
#include "maintenance/job_screen.h"

namespace {

constexpr int kCountColumn = 57, kMarkedColumn = 65;

enum class MailMark {
  Marked,        // marked here, its recipient's count lowered
  MarkedBefore,  // another run marked it (and lowered the count) first
  NotOldEnough,  // changed since it was read: no longer this message
  UsersRefused,  // USERS.DAT is there but cannot be written: left alone
};

// Whose waiting mail the run lowered, by user number: one report line each.
struct LoweredMail {
  std::string Name;
  uint32_t By = 0;
  uint8_t Now = 0;
};
struct MailReport {
  NumberRanges Marked;  // message numbers (from 1) in EMAIL.HDR
  std::map<uint16_t, LoweredMail> Lowered;
  uint32_t NotLowered = 0;  // counts owed while USERS.DAT was missing
  int UsersError = 0;
};

struct MailRun {
  Bbs& Context;
  MessageHeaderFile& Headers;
  const AgeRule& Rule;
  UndoMarks Marks;
  std::string UsersRefusal;  // why USERS.DAT could not be written, once seen
  int UsersRefusalError = 0;
  MailReport Report;
};

// One old message: marked, and its recipient's waiting mail lowered, as one
// step that the other runs of this program wait for. The header is read
// again under the lock: a run that got there first has marked it and
// lowered the count, and then nothing is left to do. USERS.DAT is opened
// for each message, as the BBS's other nodes may be changing it too.
MailMark MarkMail(MailRun& run, uint32_t k) {
  AtTestSeam("private mail: old message found, not yet marked");
  RecordLock lock = run.Headers.LockHeader(k);
  MessageHeader header = run.Headers.Read(k);
  if (!run.Rule.OldEnough(header.DateStamp(), header.Status())) return MailMark::NotOldEnough;
  if (header.Has(MessageStatus::Deleted)) return MailMark::MarkedBefore;
  const uint16_t userNumber = header.To().UserNumber();
  std::optional<UserFile> users;
  std::optional<RecordLock> userLock;
  std::optional<UserRecord> user;
  if (userNumber != 0) {
    auto opened = run.Context.OpenUsers();
    if (opened) {
      users = std::move(*opened);
      // An auto-post on another node may raise the same count meanwhile:
      // the read and the write of the user's record are one, under its lock.
      userLock.emplace(users->File().LockRecord(userNumber));
      user = ReadNumberedUser(*users, userNumber);
      if (user && user->MailWaiting() == 0) user.reset();  // nothing to lower
    } else if (std::string reason = BaseFileRefusal(run.Context.UserFilePath(), opened.Error());
               !reason.empty()) {
      // Marked without its count, the message would be passed over as
      // already deleted on every later night, and the count never lowered.
      run.UsersRefusal = reason;
      run.UsersRefusalError = opened.Error();
      return MailMark::UsersRefused;
    } else {
      MissingFileNotice(kUserFileName);
      Delay(100);
      ++run.Report.NotLowered;
      run.Report.UsersError = opened.Error();
    }
  }
  run.Marks.Clear();
  run.Marks.AddMail(k, header.Raw, userNumber, user ? &*user : nullptr);
  run.Context.Journal().Record(run.Marks);
  header.SetFlag(MessageStatus::Deleted);
  run.Headers.Write(k, header);
  run.Report.Marked.Add(uint64_t(k) + 1);
  if (users) {
    if (user) {
      user->SetMailWaiting(uint8_t(user->MailWaiting() - 1));
      users->Write(userNumber, *user);
      LoweredMail& lowered = run.Report.Lowered[userNumber];
      lowered.Name = user->Name().Bytes();
      ++lowered.By;
      lowered.Now = user->MailWaiting();
    }
    userLock.reset();
    users->Close();
  }
  return MailMark::Marked;
}

// EMAIL.HDR: a missing base ends the run as a missing required file does;
// one that is there but cannot be written is named with the reason and the
// run goes on without this job.
std::optional<MessageHeaderFile> OpenMailBase(Bbs& bbs) {
  auto headers = bbs.OpenHeaders(kPrivateMailBase);
  if (headers) return std::move(*headers);
  const std::string path = bbs.BaseFilePath(kPrivateMailBase, kHeaderExtension);
  const std::string reason = BaseFileRefusal(path, headers.Error());
  if (reason.empty()) FatalMissingFile("EMAIL.HDR", path);
  WritePipedLine("|12EMAIL.HDR Cannot Be Written (" + reason + ")");
  RefuseJob('-', "EMAIL.HDR Cannot Be Written (" + reason + "): " + path +
                     " - No Private Mail Was Deleted (" +
                     FileTroubleText(path, headers.Error(), FileUse::Write) + ")");
  return std::nullopt;
}

void ReportMarkedMail(const Bbs& bbs, uint32_t count, uint64_t marked, const MailReport& report) {
  ReportLine("Private Mail: " + Counted(count, "message") + ", " + std::to_string(marked) +
             " marked");
  if (!report.Marked.Empty()) {
    ReportAction("Marked " + Counted(report.Marked.Count(), "message") + " of " +
                 std::string(kPrivateMailBase) + std::string(kHeaderExtension) +
                 " deleted: " + report.Marked.Text());
  }
  for (const auto& [number, user] : report.Lowered) {
    ReportAction("Lowered the mail waiting of " + user.Name + " (user " + std::to_string(number) +
                 ") by " + std::to_string(user.By) + ", to " + std::to_string(user.Now));
  }
  if (report.NotLowered > 0) {
    RefuseJob(
        '-', "Mail Waiting Not Lowered For " + Counted(report.NotLowered, "Message") + " - " +
                 FileMessage(kUserFileName, bbs.UserFilePath(), report.UsersError, FileUse::Write));
  }
}

}  // namespace

void CleanUpPrivateMail(Bbs& bbs, int16_t days) {
  const AgeRule rule(Now(), days);
  std::optional<MessageHeaderFile> opened = OpenMailBase(bbs);
  if (!opened) return;
  MessageHeaderFile& headers = *opened;
  StartNewLine();
  WritePiped("|03Processing: ");
  WritePiped("|14Private Mail");
  const uint32_t count = headers.Count();
  if (count == 0) {
    WriteInColumn(kCountColumn, "|11No Messages");
    LogEntry('@', "Processing Private Mail - No Messages");
    ReportLine("Private Mail: no messages");
    headers.Close();
    return;
  }
  if (std::string why; !bbs.Journal().Prepare(&why)) {
    headers.Close();
    WriteInColumn(kCountColumn, "|12Not Processed");
    RefuseJob('-', "Undo Journal Cannot Be Written (" + why + "): No Private Mail Was Deleted");
    return;
  }
  WriteInColumn(kCountColumn, "|11" + std::to_string(count));

  // Each message in turn: journal it, mark it, lower its recipient's count.
  // A message already Deleted when it is read had its count lowered when
  // it was first marked: it is counted as marked, but not written or
  // lowered again. The headers are still read a block at a time.
  const int row = WhereY();
  const int column = CurrentWindow().Left + kMarkedColumn - 1;
  PutStatusText(column, row, "0", 12);
  MailRun run{
      bbs, headers, rule, UndoMarks("/E:" + std::to_string(days), kPrivateMailBase, "Private Mail"),
      {},  0,       {}};
  uint64_t marked = 0, refused = 0;
  HeaderBlock block;
  for (uint32_t first = 0; headers.ReadBlock(first, count, block);
       first += uint32_t(block.Size())) {
    for (size_t i = 0; i < block.Size(); ++i) {
      std::span<const uint8_t, MessageHeader::Size> image = block.Image(i);
      const uint8_t status = GetByte(image, HeaderLayout::Status);
      if (!rule.OldEnough(GetLong(image, HeaderLayout::DateStamp), status)) continue;
      MailMark done = (status & MessageStatus::Deleted)
                          ? MailMark::MarkedBefore
                          : MarkMail(run, block.First() + uint32_t(i));
      if (done == MailMark::NotOldEnough) continue;
      if (done == MailMark::UsersRefused) {
        ++refused;
        continue;
      }
      ++marked;
      PutStatusText(column, row, std::to_string(marked) + "     ", 12);
    }
  }
  // The running count stands in screen memory; the final one goes out as
  // text too, so the transcript carries it. A notice may have moved the
  // cursor meanwhile.
  GotoXY(column - 1, row);
  WritePiped(" |12" + std::to_string(marked));
  LogEntry('@',
           "Processing Private Mail - " + std::to_string(count) + " " + std::to_string(marked));
  headers.Close();
  ReportMarkedMail(bbs, count, marked, run.Report);
  if (refused != 0) {
    RefuseJob('-', "USERS.DAT Cannot Be Written (" + run.UsersRefusal + "): " + bbs.UserFilePath() +
                       " - " + std::to_string(refused) +
                       " Old Private Messages Were Not Deleted, As Their Recipients' Mail "
                       "Counts Could Not Be Lowered (" +
                       FileTroubleText(bbs.UserFilePath(), run.UsersRefusalError, FileUse::Write) +
                       ")");
  }
}
