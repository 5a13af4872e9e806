#include "maintenance/private_mail.h"

#include <map>
#include <string>

#include "bbsdata/le_bytes.h"
#include "bbsdata/message_base.h"
#include "bbsdata/message_dates.h"
#include "bbsdata/message_header.h"
#include "bbsdata/user_record.h"
#include "console/activity_log.h"
#include "console/crt.h"
#include "console/file_message.h"
#include "console/frames.h"
#include "console/job_refusal.h"
#include "console/pipe_output.h"
#include "console/program_exit.h"
#include "console/report.h"
#include "maintenance/job_screen.h"

namespace {

constexpr int kCountColumn = 57, kMarkedColumn = 65;

// Whose waiting mail the run lowered, by user number: one report line each.
struct LoweredMail {
  std::string Name;
  uint32_t By = 0;
  uint8_t Now = 0;
};
struct MailReport {
  NumberRanges Marked;  // message numbers (from 1) in EMAIL.HDR
  std::map<uint16_t, LoweredMail> Lowered;
  uint32_t NotLowered = 0;  // counts owed while USERS.DAT would not open
  int UsersError = 0;
};

// USERS.DAT is opened for each message, as the BBS's other nodes may be
// changing it too; a missing file costs the count, never the run.
void LowerRecipientMail(const Bbs& context, uint16_t userNumber, MailReport& report) {
  auto users = context.OpenUsers();
  if (!users) {
    MissingFileNotice(kUserFileName);
    Delay(100);
    ++report.NotLowered;
    report.UsersError = users.Error();
    return;
  }
  if (LowerMailWaiting(*users, userNumber)) {
    const UserRecord user = users->Read(userNumber);
    LoweredMail& lowered = report.Lowered[userNumber];
    lowered.Name = user.Name().Bytes();
    ++lowered.By;
    lowered.Now = user.MailWaiting();
  }
  users->Close();
}

void ReportMarkedMail(const Bbs& context, uint32_t count, int16_t marked,
                      const MailReport& report) {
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
    RefuseJob('-', "Mail Waiting Not Lowered For " + Counted(report.NotLowered, "Message") + " - " +
                       FileMessage(kUserFileName, context.UserFilePath(), report.UsersError,
                                   FileUse::Write));
  }
}

}  // namespace

void CleanUpPrivateMail(Bbs& context, int16_t days) {
  const int16_t today = TodayDayNumber(Now());
  MessageHeaderFile headers = context.RequireHeaders(kPrivateMailBase);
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
  WriteInColumn(kCountColumn, "|11" + std::to_string(count));

  // Each message in turn: mark it, write its header, lower its recipient's
  // count. A write that fails (a full disk) then costs at most the one
  // decrement in hand: every header marked before it had its count lowered,
  // and no header is left marked with its count still owed. A message
  // already Deleted when the run starts had its count lowered when it was
  // first marked: it is marked again, but not lowered again. The headers
  // are still read a block at a time.
  const int row = WhereY();
  const int column = CurrentWindow().Left + kMarkedColumn - 1;
  PutStatusText(column, row, "0", 12);
  int16_t marked = 0;
  MailReport report;
  HeaderBlock block;
  for (uint32_t first = 0; headers.ReadBlock(first, count, block);
       first += uint32_t(block.Size())) {
    for (size_t i = 0; i < block.Size(); ++i) {
      std::span<const uint8_t, MessageHeader::Size> image = block.Image(i);
      const int16_t day = DayNumber(GetInt32(image, HeaderLayout::DateStamp));
      if (!OldEnoughToDelete(day, today, days, GetByte(image, HeaderLayout::Status))) continue;
      marked = int16_t(marked + 1);
      PutStatusText(column, row, std::to_string(marked) + "     ", 12);
      MessageHeader header = block.Header(i);
      const bool owed = !header.Has(MessageStatus::Deleted);
      header.SetFlag(MessageStatus::Deleted);
      headers.Write(block.First() + uint32_t(i), header);
      report.Marked.Add(block.First() + uint32_t(i) + 1);
      if (owed) LowerRecipientMail(context, header.To().UserNumber(), report);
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
  ReportMarkedMail(context, count, marked, report);
}
