#include "maintenance/private_mail.h"

#include <string>
#include <vector>

#include "bbsdata/message_base.h"
#include "bbsdata/message_dates.h"
#include "bbsdata/user_record.h"
#include "console/activity_log.h"
#include "console/crt.h"
#include "console/frames.h"
#include "console/pipe_output.h"
#include "console/program_exit.h"
#include "maintenance/header_marking.h"
#include "maintenance/job_screen.h"

namespace {

constexpr std::string_view kEmailBase = "EMAIL";
constexpr int kCountColumn = 57, kMarkedColumn = 65;

// USERS.DAT is opened for each message, as the BBS's other nodes may be
// changing it too; a missing file costs the count, never the run.
void LowerRecipientMail(const BbsContext& context, uint16_t userNumber) {
  auto users = OpenUserFile(context.DataPath);
  if (!users) {
    MissingFileNotice(kUserFileName);
    Delay(100);
    return;
  }
  LowerMailWaiting(*users, userNumber);
  users->Close();
}

}  // namespace

void CleanUpPrivateMail(BbsContext& context, int16_t days) {
  const int16_t today = TodayDayNumber(Now());
  auto headers = MessageHeaderFile::Open(context.MsgPath, kEmailBase);
  if (!headers) FatalMissingFile("EMAIL.HDR", MessageBasePath(context.MsgPath, kEmailBase, ".HDR"));
  StartNewLine();
  WritePiped("|03Processing: ");
  WritePiped("|14Private Mail");
  const uint32_t count = headers->Count();
  if (count == 0) {
    WriteInColumn(kCountColumn, "|11No Messages");
    LogEntry('@', "Processing Private Mail - No Messages");
    headers->Close();
    return;
  }
  WriteInColumn(kCountColumn, "|11" + std::to_string(count));

  // The recipients of a block are lowered once its headers are on disk, so
  // a run cut short never lowers a count for a message still unmarked. A
  // message already Deleted when the run starts had its count lowered when
  // it was first marked: it is marked again, but not lowered again.
  std::vector<uint16_t> recipients;
  const int row = WhereY();
  const int column = CurrentWindow().Left + kMarkedColumn - 1;
  PutStatusText(column, row, "0", 12);
  MarkingHooks hooks;
  hooks.Marked = [&](const MessageHeader& asRead) {
    if (!asRead.Has(MessageStatus::Deleted)) recipients.push_back(asRead.To().UserNumber());
  };
  hooks.BlockDone = [&](int16_t marked) {
    PutStatusText(column, row, std::to_string(marked) + "     ", 12);
    for (uint16_t user : recipients) LowerRecipientMail(context, user);
    recipients.clear();
  };
  MarkingCounts counts = MarkOldHeaders(*headers, count, today, days, hooks);
  // The running count stands in screen memory; the final one goes out as
  // text too, so the transcript carries it. A notice may have moved the
  // cursor meanwhile.
  GotoXY(column - 1, row);
  WritePiped(" |12" + std::to_string(counts.Marked));
  LogEntry('@', "Processing Private Mail - " + std::to_string(count) + " " +
                    std::to_string(counts.Marked));
  headers->Close();
}
