#include "maintenance/private_mail.h"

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
#include "console/frames.h"
#include "console/job_refusal.h"
#include "console/pipe_output.h"
#include "console/program_exit.h"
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

struct MailRun {
  Bbs& Context;
  MessageHeaderFile& Headers;
  const AgeRule& Rule;
  UndoMarks Marks;
  std::string UsersRefusal;  // why USERS.DAT could not be written, once seen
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
  std::optional<UserRecord> user;
  if (userNumber != 0) {
    auto opened = run.Context.OpenUsers();
    if (opened) {
      users = std::move(*opened);
      user = ReadNumberedUser(*users, userNumber);
      if (user && user->MailWaiting() == 0) user.reset();  // nothing to lower
    } else if (std::string reason = BaseFileRefusal(run.Context.UserFilePath(), opened.Error());
               !reason.empty()) {
      // Marked without its count, the message would be passed over as
      // already deleted on every later night, and the count never lowered.
      run.UsersRefusal = reason;
      return MailMark::UsersRefused;
    } else {
      MissingFileNotice(kUserFileName);
      Delay(100);
    }
  }
  run.Marks.Clear();
  run.Marks.AddMail(k, header.Raw, userNumber, user ? &*user : nullptr);
  run.Context.Journal().Record(run.Marks);
  header.SetFlag(MessageStatus::Deleted);
  run.Headers.Write(k, header);
  if (users) {
    if (user) {
      user->SetMailWaiting(uint8_t(user->MailWaiting() - 1));
      users->Write(userNumber, *user);
    }
    users->Close();
  }
  return MailMark::Marked;
}

// EMAIL.HDR: a missing base ends the run as a missing required file does;
// one that is there but cannot be written is named with the reason and the
// run goes on without this job.
std::optional<MessageHeaderFile> OpenMailBase(Bbs& context) {
  auto headers = context.OpenHeaders(kPrivateMailBase);
  if (headers) return std::move(*headers);
  const std::string path = context.BaseFilePath(kPrivateMailBase, kHeaderExtension);
  const std::string reason = BaseFileRefusal(path, headers.Error());
  if (reason.empty()) FatalMissingFile("EMAIL.HDR", path);
  WritePipedLine("|12EMAIL.HDR Cannot Be Written (" + reason + ")");
  RefuseJob('-', "EMAIL.HDR Cannot Be Written (" + reason + "): " + path +
                     " - No Private Mail Was Deleted");
  return std::nullopt;
}

}  // namespace

void CleanUpPrivateMail(Bbs& context, int16_t days) {
  const AgeRule rule(Now(), days);
  std::optional<MessageHeaderFile> opened = OpenMailBase(context);
  if (!opened) return;
  MessageHeaderFile& headers = *opened;
  StartNewLine();
  WritePiped("|03Processing: ");
  WritePiped("|14Private Mail");
  const uint32_t count = headers.Count();
  if (count == 0) {
    WriteInColumn(kCountColumn, "|11No Messages");
    LogEntry('@', "Processing Private Mail - No Messages");
    headers.Close();
    return;
  }
  if (std::string why; !context.Journal().Prepare(&why)) {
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
  MailRun run{context,
              headers,
              rule,
              UndoMarks("/E:" + std::to_string(days), kPrivateMailBase, "Private Mail"),
              {}};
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
  if (refused != 0) {
    RefuseJob('-', "USERS.DAT Cannot Be Written (" + run.UsersRefusal +
                       "): " + context.UserFilePath() + " - " + std::to_string(refused) +
                       " Old Private Messages Were Not Deleted, As Their Recipients' Mail "
                       "Counts Could Not Be Lowered");
  }
}
