// The activity log: a CP437 text file that grows by one line per event. The
// file is opened, appended to and closed for every line, so it is complete up
// to the last event even when the program stops abruptly.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "console/model/opened.h"

struct LogSettings {
  std::string FileName;         // empty: no logging at all
  bool TwitFilter = false;      // "~"
  bool AreasEditor = false;     // "!"
  bool MsgDeleting = false;     // "@"
  bool AreasBbsImport = false;  // "#"
  bool AutoPosting = false;     // "%"
};

// Where the log reads its settings from; asked again for every line, so a
// change takes effect with the next one. Without a source nothing is logged.
void SetLogSettingsSource(std::function<LogSettings()> source);
// The check every open of the log makes on the file it opened (the Bbs's:
// never a file of the BBS, never in its data directories), besides the file
// layer's own (an ordinary file, no link, no device name). A refused log is
// not written: standard error says once which file and why, the jobs go on,
// and the run ends with exit level 2.
using LogFileCheck = std::function<FileFault(std::string_view name, const FileFacts& facts)>;
void SetLogFileCheck(LogFileCheck check);

// Writes the line when its category's gate is on ("-" always); any other
// category is never logged. During a batch run's report the line is one of
// the report's actions too, gate or no gate (console/report.h).
void LogEntry(char category, std::string_view text, bool timeStamp = true,
              bool withCategory = true);
// Writes the line whatever the gates say (unless the file name is empty).
void WriteLog(char category, std::string_view text, bool timeStamp, bool withCategory);
// The line as it goes into the file, without its line end. Control bytes in
// the text become blanks, so that one event stays one line.
std::string LogLine(char category, std::string_view text, bool timeStamp, bool withCategory,
                    int hour, int minute, int second);
