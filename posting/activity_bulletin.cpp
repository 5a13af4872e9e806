#include "posting/activity_bulletin.h"

#include <optional>
#include <string>
#include <vector>

#include "bbsdata/area_record.h"
#include "bbsdata/message_base.h"
#include "console/crt.h"
#include "console/file_message.h"
#include "console/frames.h"
#include "console/job_refusal.h"
#include "console/pipe_output.h"
#include "console/report.h"
#include "console/text_file.h"
#include "console/text_helpers.h"
#include "posting/protected_output.h"

namespace {

// A blank, then 78 double rules (code 205).
std::string RuleLine() {
  return " " + std::string(78, char(0xCD));
}

// The number of messages of every area whose header file opens: the size of
// each .HDR alone, no header is read. Deleted messages the BBS has not
// packed away yet still count.
uint64_t CountMessages(const Bbs& bbs, AreaFile& areas) {
  uint64_t total = 0;
  const std::vector<AreaRecord> records = areas.ReadAll();
  for (uint32_t r = 0; r < records.size(); ++r) {
    const std::string name = StripCodes(records[r].Description()).Bytes();
    auto headers = bbs.OpenHeaders(records[r].FileName().Bytes());
    if (!headers) {
      const std::string base = records[r].FileName().Bytes() + std::string(kHeaderExtension);
      ReportLine(name + ": not counted - " +
                 FileMessage(base,
                             bbs.BaseFilePath(records[r].FileName().Bytes(), kHeaderExtension),
                             headers.Error()));
      continue;
    }
    total += headers->Count();
    ReportLine(name + ": " + Counted(headers->Count(), "message"));
    headers->Close();
    // The first two areas share the first screen line, as they always have.
    if (r >= 2) WriteLineEnd();
    WriteData(StripCodes(records[r].Description()));  // glyphs: one screen line per area
  }
  return total;
}

}  // namespace

void WriteBulletinText(TextWriter& file, const DosDateTime& when, uint64_t messages) {
  file.WriteLine(RuleLine());
  CentreLine(file, "Last Echomail Transfer Occured at " + TwoDigits(uint16_t(when.Hour)) + ":" +
                       TwoDigits(uint16_t(when.Minute)) + ":" + TwoDigits(uint16_t(when.Second)) +
                       " on " + std::string(DayName(when.DayOfWeek)) + " " +
                       std::string(MonthName(when.Month)) + " " + TwoDigits(uint16_t(when.Day)) +
                       ", " + std::to_string(when.Year) + ".");
  file.WriteLine("");
  CentreLine(file, "There are currently " + std::to_string(messages) +
                       " messages on the system for you to view");
  file.WriteLine(RuleLine());
}

void WriteActivityBulletin(Bbs& bbs, std::string_view fileName) {
  if (!MayWriteReport(bbs, "Activity Bulletin", fileName, OutputRun::Batch)) return;
  std::optional<TextWriter> made =
      CreateReportFile(bbs, "Activity Bulletin", fileName, OutputRun::Batch);
  if (!made) return;
  TextWriter& file = *made;
  auto areas = bbs.OpenAreas();
  if (!areas) {
    file.Close();
    ReportWrittenFile(fileName);
    MissingFileNotice(kAreaFileName);
    // An empty bulletin is no bulletin: the night must say so.
    RefuseJob('-',
              "Activity Bulletin " + std::string(fileName) + " Left Empty - " +
                  FileMessage(kAreaFileName, bbs.AreaFilePath(), areas.Error(), FileUse::Write));
    return;
  }
  WritePiped("|17|15");
  const uint64_t total = CountMessages(bbs, *areas);
  areas->Close();
  ReportLine("Messages On The System: " + std::to_string(total));
  WriteBulletinText(file, Now(), total);
  file.Close();
  ReportWrittenFile(fileName);
}
