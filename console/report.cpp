/*
 * Prints the report's lines between StartReport and StopReport. They all pass through Print, which
 * drops them while no report is running and otherwise hands them to the platform's screen. Actions
 * and log lines are marked in a what-if run, and log lines are first filtered by category and by
 * the living LogLinesTold objects. NumberRanges stands apart from this state and only builds text.
 */
#include "console/report.h"

#include <array>

#include "console/platform/dos_files.h"
#include "console/platform/platform.h"
#include "console/text_file.h"
#include "console/what_if_run.h"

namespace {

bool reporting = false;
// Set once a line is out, so that ReportTitle puts an empty line before a title only when
// something precedes it.
bool anyLine = false;
// How many LogLinesTold of each category are alive.
std::array<int, 256> told{};

void Print(const std::string& line) {
  if (!reporting) return;
  ThePlatform().Screen().Report(line);
  anyLine = true;
}

bool LoggedCategory(char category) {
  switch (category) {
    case '-':
    case '~':
    case '!':
    case '@':
    case '#':
    case '%':
      return true;
    default:
      return false;
  }
}

std::string Marked(std::string_view text) {
  return WhatIfRun() ? std::string(kNotDone) + std::string(text) : std::string(text);
}

}  // namespace

void StartReport(std::string_view run) {
  ThePlatform().Screen().StartReport();
  // Must be set before the first Print, which would otherwise drop the run's opening line.
  reporting = true;
  anyLine = false;
  Print(std::string(run));
}

void StopReport() {
  reporting = false;
}

void ReportTitle(std::string_view title) {
  if (anyLine) Print("");
  Print(std::string(title));
}

void ReportLine(std::string_view text) {
  Print(std::string(text));
}

void ReportAction(std::string_view text) {
  Print(Marked(text));
}

void ReportWrittenFile(std::string_view dosPath) {
  if (!reporting) return;
  uint64_t bytes = 0, lines = 0;
  // A file that cannot be opened is still reported, with the counts left at 0.
  if (auto file = DosFile::Open(dosPath, OpenMode::ReadOnly)) {
    bytes = file->Size();
    file->Close();
  }
  if (auto text = TextReader::Open(dosPath)) {
    std::string line;
    while (text->ReadLine(line)) ++lines;
    text->Close();
  }
  ReportAction("Wrote " + std::string(dosPath) + ": " + Counted(lines, "line") + ", " +
               Counted(bytes, "byte"));
}

void ReportLogLine(char category, std::string_view text) {
  // The cast keeps a char with a negative value from indexing before the start of the array.
  if (!reporting || !LoggedCategory(category) || told[uint8_t(category)] > 0) return;
  // The log's indents (the twit filter's "   Removed") are its own layout.
  const size_t start = text.find_first_not_of(' ');
  text = start == std::string_view::npos ? std::string_view() : text.substr(start);
  Print(Marked(std::string(1, category) + " " + std::string(text)));
}

LogLinesTold::LogLinesTold(char category) : category_(uint8_t(category)) {
  // A count rather than a flag, so that when two objects of one category overlap, the end of the
  // first does not let the lines back in.
  ++told[category_];
}

LogLinesTold::~LogLinesTold() {
  --told[category_];
}

std::string Counted(uint64_t count, std::string_view one, std::string_view many) {
  std::string text = std::to_string(count) + " ";
  if (count == 1) return text + std::string(one);
  return text + (many.empty() ? std::string(one) + "s" : std::string(many));
}

void NumberRanges::Add(uint64_t number) {
  // Adding 1, 2, 3 and 5 stretches the range to 1-3, then 5 closes it and opens the next. A
  // repeated number is not last_ + 1, so it also starts a new range.
  if (count_ > 0 && number == last_ + 1) {
    last_ = number;
  } else {
    if (count_ > 0) EndRange();
    first_ = last_ = number;
  }
  ++count_;
}

void NumberRanges::AddRun(uint64_t first, uint64_t count) {
  if (count == 0) return;
  // Add decides whether the run joins the open range, and the rest only moves its end: after 1-3,
  // a run of 3 from 4 makes 1-4, then 1-6.
  Add(first);
  last_ = first + count - 1;
  count_ += count - 1;
}

void NumberRanges::EndRange() {
  // Past the limit only totals grow, so the text stays short: 40-44 as the 21st range adds 5
  // numbers and 1 range.
  if (ranges_ >= kShownRanges) {
    untold_ += last_ - first_ + 1;
    ++untoldRanges_;
    return;
  }
  if (!shown_.empty()) shown_ += ", ";
  shown_ += std::to_string(first_);
  if (last_ != first_) shown_ += "-" + std::to_string(last_);
  ++ranges_;
}

std::string NumberRanges::Text() const {
  if (count_ == 0) return {};
  // The range still being gathered is closed on a copy, so Text can be called midway and later
  // numbers can still extend that range.
  NumberRanges done = *this;
  done.EndRange();
  std::string text = done.shown_;
  if (done.untold_ > 0) {
    text += " and " + std::to_string(done.untold_) + " more in " +
            Counted(uint64_t(done.untoldRanges_), "range");
  }
  return text;
}
