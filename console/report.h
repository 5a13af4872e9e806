// The report of a batch run: what the night did, in plain lines written to
// be read in cron's mail or a journal. A headless batch run prints the
// report instead of the text of its screens; the screens themselves are the
// same as ever, and a run in a terminal prints nothing of it.
//
// Each job writes its title, one line per area with every figure labelled
// ("General Chatter: 40 messages, 20 marked"), one line per action and its
// totals; the exit level ends the report. Every line of the activity log a
// job writes during the report is one of its actions and reaches the report
// through LogEntry by itself, whatever the log's category gates say: the
// gates choose what the log file keeps, the report tells the night. A job
// adds with ReportAction only what the log has no line of its own for (a
// user's mail count lowered, a file written). The figures some jobs log (the
// deletion's per-area lines and totals box) are told by the job's labelled
// lines instead: LogLinesTold keeps those log lines out.
//
// In a what-if run every action line is marked "Not done: ", and the rest of
// the report is what the real run right after would print.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The report of this run starts: from here on a headless run's standard
// output holds the report's lines alone. `run` is the report's first line.
void StartReport(std::string_view run);
// The report ends (the end of the run; tests).
void StopReport();

// The marker of an action a what-if run only names.
inline constexpr std::string_view kNotDone = "Not done: ";

// A job's title, after an empty line: "Twit Filter (/P /N)".
void ReportTitle(std::string_view title);
// A line of figures, each with its label. CP437 text: a name from the BBS's
// files shows as glyphs, its control bytes too.
void ReportLine(std::string_view text);
// One change to the BBS's files that the log has no line for: "Wrote
// BULL.TXT, 5 lines, 400 bytes". In a what-if run it is marked as not done.
void ReportAction(std::string_view text);
// A text file a job has just written and closed, as an action: "Wrote
// BULL.TXT: 5 lines, 403 bytes", read back (in a what-if run, the file as it
// would be).
void ReportWrittenFile(std::string_view dosPath);
// What LogEntry hands on: every line a job logs, as "<category> <text>",
// marked in a what-if run; nothing for a category that is never logged.
void ReportLogLine(char category, std::string_view text);

// While one lives, the log lines of its category are figures that the job
// tells in labelled lines of its own, and they stay out of the report.
class LogLinesTold {
 public:
  explicit LogLinesTold(char category);
  ~LogLinesTold();
  LogLinesTold(const LogLinesTold&) = delete;
  LogLinesTold& operator=(const LogLinesTold&) = delete;

 private:
  uint8_t category_;
};

// "1 message", "2 messages"; the plural is given where "s" will not do.
std::string Counted(uint64_t count, std::string_view one, std::string_view many = {});

// Numbers met in rising order, told as ranges: "1-20, 25, 30-31". A long
// list names its first kShownRanges ranges and counts the rest, so that
// one line names the headers of an area however large the base.
class NumberRanges {
 public:
  static constexpr int kShownRanges = 20;
  void Add(uint64_t number);
  // Adds first, first + 1, ..., first + count - 1, as Add one by one would.
  void AddRun(uint64_t first, uint64_t count);
  bool Empty() const { return count_ == 0; }
  uint64_t Count() const { return count_; }
  std::string Text() const;

 private:
  std::string shown_;
  int ranges_ = 0;
  uint64_t first_ = 0, last_ = 0;  // the range being gathered
  uint64_t count_ = 0;
  uint64_t untold_ = 0;  // numbers past the ranges shown
  int untoldRanges_ = 0;
  void EndRange();
};
