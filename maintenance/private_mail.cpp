#include "maintenance/private_mail.h"

#include <string>

#include "bbsdata/le_bytes.h"
#include "bbsdata/message_base.h"
#include "bbsdata/message_dates.h"
#include "bbsdata/message_header.h"
#include "bbsdata/user_record.h"
#include "console/activity_log.h"
#include "console/crt.h"
#include "console/frames.h"
#include "console/pipe_output.h"
#include "console/program_exit.h"
#include "maintenance/job_screen.h"

namespace {

constexpr int kCountColumn = 57, kMarkedColumn = 65;

// USERS.DAT is opened for each message, as the BBS's other nodes may be
// changing it too; a missing file costs the count, never the run.
void LowerRecipientMail(const Bbs& context, uint16_t userNumber) {
  auto users = context.OpenUsers();
  if (!users) {
    MissingFileNotice(kUserFileName);
    Delay(100);
    return;
  }
  LowerMailWaiting(*users, userNumber);
  users->Close();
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
      if (owed) LowerRecipientMail(context, header.To().UserNumber());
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
}
