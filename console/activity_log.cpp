/*
 * Appends events to a log file, opening and closing it for each line. LogEntry passes an event to
 * the report, then fetches the settings and tests the category's gate, while WriteLog skips report
 * and gate. Both end in WriteLine, which formats the text with LogLine, and then let a pending
 * stop take effect. The settings source and the file check are shared state, installed through the
 * two setters.
 */
#include "console/activity_log.h"

#include "console/crt.h"
#include "console/job_refusal.h"
#include "console/platform/dos_files.h"
#include "console/platform/run_time_error.h"
#include "console/platform/stop_request.h"
#include "console/report.h"
#include "console/stop_request.h"
#include "console/text_file.h"
#include "console/text_helpers.h"

namespace {

// A local static is built on first use, so a setter called during another file's static
// initialization still finds a valid object.
std::function<LogSettings()>& Source() {
  static std::function<LogSettings()> source;
  return source;
}

LogFileCheck& Check() {
  static LogFileCheck check;
  return check;
}

bool GateOpen(char category, const LogSettings& settings) {
  switch (category) {
    case '-':
      return true;
    case '~':
      return settings.TwitFilter;
    case '!':
      return settings.AreasEditor;
    case '@':
      return settings.MsgDeleting;
    case '#':
      return settings.AreasBbsImport;
    case '%':
      return settings.AutoPosting;
    // An unknown category stays out of the file, though LogEntry has already given it to the
    // report.
    default:
      return false;
  }
}

}  // namespace

void SetLogSettingsSource(std::function<LogSettings()> source) {
  Source() = std::move(source);
}

void SetLogFileCheck(LogFileCheck check) {
  Check() = std::move(check);
}

std::string LogLine(char category, std::string_view text, bool timeStamp, bool withCategory,
                    int hour, int minute, int second) {
  std::string line;
  if (withCategory) line += std::string(1, category) + " ";
  if (timeStamp) {
    line += TwoDigits(uint16_t(hour)) + ":" + TwoDigits(uint16_t(minute)) + ":" +
            TwoDigits(uint16_t(second)) + " ";
  }
  // The unsigned type matters: as signed chars, CP437 bytes from 0x80 up would count as below 0x20
  // and turn into blanks. CR LF becomes two blanks.
  for (unsigned char ch : CutText(text)) line += ch < 0x20 || ch == 0x7F ? ' ' : char(ch);
  return line;
}

namespace {

void WriteLine(const LogSettings& settings, char category, std::string_view text, bool timeStamp,
               bool withCategory) {
  DosDateTime now = Now();
  if (settings.FileName.empty()) return;
  // A line is written whole, also when a signal asks the run to stop: the
  // stop comes after it.
  StopHold hold;
  const std::string& name = settings.FileName;
  FileCheck check;
  // The lambda holds name by reference, so it must not outlive this call.
  if (Check()) check = [&](const FileFacts& facts) { return Check()(name, facts); };
  auto file = TextWriter::AppendOrCreate(name, check);
  // These three faults are failures to open and throw below; any other fault refuses the file, and
  // the caller carries on.
  if (!file && file.Fault() != FileFault::NotFound && file.Fault() != FileFault::Denied &&
      file.Fault() != FileFault::Other) {
    RefuseLogFile(name + " (" + DescribeHostPath(name) + ") is " +
                  std::string(FaultText(file.Fault())));
    return;
  }
  if (!file) throw RunTimeError(file.Error(), "cannot create the log " + name);
  file->WriteLine(
      LogLine(category, text, timeStamp, withCategory, now.Hour, now.Minute, now.Second));
  file->Close();
}

// The line of an event is written before a requested stop takes effect.
void WriteLineThenStop(const LogSettings& settings, char category, std::string_view text,
                       bool timeStamp, bool withCategory) {
  // WriteLine's StopHold ends when it returns, so the stop can act on the next line.
  WriteLine(settings, category, text, timeStamp, withCategory);
  StopIfRequested();
}

}  // namespace

void WriteLog(char category, std::string_view text, bool timeStamp, bool withCategory) {
  if (Source()) WriteLineThenStop(Source()(), category, text, timeStamp, withCategory);
}

void LogEntry(char category, std::string_view text, bool timeStamp, bool withCategory) {
  // Every event also reaches the night's report, whatever the gates say.
  ReportLogLine(category, text);
  if (!Source()) return;
  // One copy of the settings serves both gate and write, so the two can't disagree.
  const LogSettings settings = Source()();
  if (GateOpen(category, settings)) {
    WriteLineThenStop(settings, category, text, timeStamp, withCategory);
  }
}
