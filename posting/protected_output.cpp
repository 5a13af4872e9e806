/*
 * Vets the file names a sysop gives for reports and for the activity log, and turns a refusal into
 * a screen notice and a log line. The Bbs object decides and answers with a FileFault; the code
 * here words that fault and reports it. A report is vetted twice: MayWriteReport checks the name
 * alone, and CreateReportFile acts on what the create itself found, so its caller still has to
 * handle an empty result.
 */
#include "posting/protected_output.h"

#include <string>

#include "bbsdata/bbs.h"
#include "console/activity_log.h"
#include "console/crt.h"
#include "console/frames.h"
#include "console/job_refusal.h"
#include "console/pipe_output.h"
#include "console/program_exit.h"
#include "console/text_helpers.h"

namespace {

// Text starts at column 20, so 38 characters end at column 57, short of the window's last column,
// 60, and of the frame's edge at 62.
constexpr size_t kShownName = 38;

// Inside the bulletin's window (columns 18-60) as well as on the menu.
void RefusedOutputNotice(std::string_view fileName, std::string_view reason) {
  DrawStandardFrame({18, 10, 62, 14});
  WritePipedAt(20, 11, "|15Will Not Write Over");
  GotoXY(20, 12);
  // The name is typed text, so it is kept out of the pipe-code writer, where a "|" in it could be
  // taken for a colour; its colour is set here instead.
  SetForeground(14);
  WriteData(CutText(fileName, kShownName));
  WritePipedAt(20, 13, "|15" + std::string(reason));
  Delay(2000);
}

std::string RefusalReason(FileFault refusal) {
  switch (refusal) {
    case FileFault::BbsFile:
      return "It Is A File Of The BBS.";
    case FileFault::BbsDirectory:
      return "It Is In A Directory Of The BBS.";
    case FileFault::Link:
      return "It Is A Symbolic Link.";
    case FileFault::DeviceName:
      return "It Is A Device Name.";
    case FileFault::BadName:
      return "It Ends In A Dot Or A Blank.";
    case FileFault::NotMapped:
      return "Its Drive Is Not Mapped.";
    case FileFault::HostPath:
      return "It Is A Linux Path: Give A DOS Name.";
    default:
      return "It Is Not An Ordinary File.";
  }
}

// The notice, the log line and (in a batch run) the refused job.
void Refused(std::string_view report, std::string_view fileName, FileFault refusal, OutputRun run) {
  std::string line = std::string(report) + " Not Written: ";
  std::string reason = RefusalReason(refusal);
  // With no name there is nothing to show or explain, so this reason replaces the one drawn from
  // the fault, on screen as well as in the log.
  if (fileName.empty()) {
    reason = "No File Name Given.";
    line += reason;
  } else {
    line += std::string(fileName) + " - " + reason;
    if (refusal == FileFault::NotMapped || refusal == FileFault::HostPath) {
      line += " (" + MissingFileDetail(fileName) + ")";
    }
  }
  RefusedOutputNotice(fileName, reason);
  // A refused job makes NormalExit raise an exit level of 0 to the refused-job level; from the
  // menu the refusal is only logged.
  if (run == OutputRun::Batch) {
    RefuseJob('-', line);
  } else {
    LogEntry('-', line);
  }
}

}  // namespace

bool MayWriteReport(const Bbs& bbs, std::string_view report, std::string_view fileName,
                    OutputRun run) {
  FileFault refusal = bbs.CheckOutputFile(fileName);
  if (refusal == FileFault::None) return true;
  Refused(report, fileName, refusal, run);
  return false;
}

std::optional<TextWriter> CreateReportFile(const Bbs& bbs, std::string_view report,
                                           std::string_view fileName, OutputRun run) {
  Opened<TextWriter> file = bbs.CreateReport(fileName);
  if (file) return std::move(*file);
  switch (file.Fault()) {
    case FileFault::NotFound:
    case FileFault::Denied:
    case FileFault::Other:
      // Cannot be made at all: a fatal I/O error, as the create always was.
      return CreateTextFile(fileName);
    // The create met a file the rules forbid, which can happen even after MayWriteReport passed
    // the name if the file changed in between.
    default:
      Refused(report, fileName, file.Fault(), run);
      return std::nullopt;
  }
}

bool MayUseAsLog(const Bbs& bbs, std::string_view fileName) {
  FileFault refusal = bbs.CheckLogFile(fileName);
  if (refusal == FileFault::None) return true;
  const std::string reason = RefusalReason(refusal);
  RefusedOutputNotice(fileName, reason);
  LogEntry('-', "Log File Name Not Changed: " + std::string(fileName) + " - " + reason);
  return false;
}
