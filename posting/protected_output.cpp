/*
 * Stands between a file name the sysop typed and the code that would write to that file. Both
 * checks get their verdict from the Bbs object; a refusal shows the same window for two seconds
 * and leaves a log line, while an accepted name passes without either. The file itself is left to
 * the caller, who must ask before creating or appending to it.
 */
#include "posting/protected_output.h"

#include <string>

#include "bbsdata/bbs.h"
#include "console/activity_log.h"
#include "console/crt.h"
#include "console/frames.h"
#include "console/job_refusal.h"
#include "console/pipe_output.h"
#include "console/text_helpers.h"

namespace {

// Written from column 20, 38 characters end at column 57, inside the frame's right edge at 62.
constexpr size_t kShownName = 38;

// Inside the bulletin's window (columns 18-60) as well as on the menu.
void RefusedOutputNotice(std::string_view fileName, std::string_view reason) {
  DrawStandardFrame({18, 10, 62, 14});
  WritePipedAt(20, 11, "|15Will Not Write Over");
  GotoXY(20, 12);
  SetForeground(14);
  WriteData(CutText(fileName, kShownName));
  WritePipedAt(20, 13, "|15" + std::string(reason));
  Delay(2000);
}

// Whatever is not BbsFile gets the second text, so callers must have dealt with None first.
std::string RefusalReason(OutputRefusal refusal) {
  return refusal == OutputRefusal::BbsFile ? "It Is A File Of The BBS."
                                           : "It Is Not An Ordinary File.";
}

}  // namespace

bool MayWriteReport(const Bbs& context, std::string_view report, std::string_view fileName,
                    OutputRun run) {
  OutputRefusal refusal = context.CheckOutputFile(fileName);
  if (refusal == OutputRefusal::None) return true;
  const std::string reason = RefusalReason(refusal);
  const std::string line =
      std::string(report) + " Not Written: " + std::string(fileName) + " - " + reason;
  RefusedOutputNotice(fileName, reason);
  if (run == OutputRun::Batch) {
    RefuseJob('-', line);
  } else {
    LogEntry('-', line);
  }
  return false;
}

bool MayUseAsLog(const Bbs& context, std::string_view fileName) {
  OutputRefusal refusal = context.CheckLogFile(fileName);
  if (refusal == OutputRefusal::None) return true;
  const std::string reason = RefusalReason(refusal);
  RefusedOutputNotice(fileName, reason);
  LogEntry('-', "Log File Name Not Changed: " + std::string(fileName) + " - " + reason);
  return false;
}
