#include "docviewer/manual_pager.h"

#include "console/crt.h"
#include "console/pipe_output.h"
#include "docviewer/manual_file.h"

namespace {

constexpr uint8_t kLightGrey = 0x07;
constexpr uint8_t kScrollFill = 0x00;

// A line's colours end with the line: the line end, and the scroll it may
// cause, are in light grey on black whatever the line's codes chose.
void LineEnd() {
  SetTextAttr(kLightGrey);
  WriteLineEnd();
}

void ScrollTextArea(ScrollDirection direction) {
  // BIOS rows count from 0: screen rows 2 to 24 are 1 to 23.
  ScrollArea(direction, 1, kTextTop - 1, kTextBottom - 1, 0, kScreenColumns - 1, kScrollFill);
}

}  // namespace

void ManualPager::SelectTextArea() {
  SetWindow(1, kTextTop, kScreenColumns, kTextBottom);
  SetTextAttr(kLightGrey);
}

// Shows a line at the cursor, which stands in column 1. A line past the end
// of the manual shows as empty.
void ManualPager::ShowLine(int index) {
  SetTextAttr(kLightGrey);
  if (index < 0 || index > LastLine()) return;
  const std::string& line = lines_[size_t(index)];
  if (line.size() == kManualWidth && line.find('|') == std::string::npos) {
    // Eighty characters fill the row; teletype output of the last one would
    // wrap the cursor and scroll the area, so it goes straight to the screen.
    WritePipedData(std::string_view(line).substr(0, kManualWidth - 1));
    PutCell(WhereX(), WhereY(), uint8_t(line.back()), TextAttr());
  } else {
    WritePipedData(line);
  }
  SetTextAttr(kLightGrey);
}

void ManualPager::ShowPage(int first) {
  first_ = first;
  last_ = first + kPageLines - 1;
  SelectTextArea();
  ClearScreen();
  for (int index = first_; index <= last_; ++index) {
    ShowLine(index);
    if (index < last_) LineEnd();
  }
}

void ManualPager::LineUp() {
  if (first_ <= 0) return;
  ScrollTextArea(ScrollDirection::Down);
  --first_, --last_;
  GotoXY(1, kTextTop);
  ShowLine(first_);
}

void ManualPager::LineDown() {
  if (last_ >= LastLine()) return;
  ScrollTextArea(ScrollDirection::Up);
  ++first_, ++last_;
  GotoXY(1, kTextBottom);
  ShowLine(last_);
}

void ManualPager::PageUp() {
  if (first_ > kPageLines) {
    ShowPage(first_ - kPageLines);
    return;
  }
  while (first_ > 0) LineUp();
}

// Near the end the page does not jump past the manual's last line: the text
// rolls up line by line until the last line sits on the bottom row.
void ManualPager::PageDown() {
  if (last_ + kPageLines < LastLine()) {
    ShowPage(first_ + kPageLines);
    return;
  }
  if (last_ >= LastLine()) return;
  GotoXY(1, kTextBottom);
  LineEnd();
  for (;;) {
    ++first_, ++last_;
    ShowLine(last_);
    if (last_ >= LastLine()) break;
    LineEnd();
  }
}
