// Headless mode: nobody sees the screen, so what the programs wrote as
// teletype text (the running log of a batch run: areas packed, messages
// purged, the exit line) becomes plain lines on standard output, ready for
// cron's mail or a systemd journal, in the reader's character set (cron has
// no LANG: plain ASCII then). What went straight into screen
// memory (status fields, counts, progress bars) is told at the waits, row by
// row as it stands then, so the mail holds every figure a person would have
// seen and none of the values a field started with.

#include "console/platform/display.h"

#include <algorithm>
#include <cerrno>
#include <string>
#include <utility>
#include <vector>

#include "console/platform/cp437.h"
#include "console/platform/host_platform.h"
#include "console/platform/stop_request.h"

namespace {

// NUL shows as a blank on the PC screen, so it counts as one here too.
bool IsBlank(uint8_t ch) {
  return ch == ' ' || ch == 0;
}

std::string WithoutTrailingBlanks(std::string text) {
  while (!text.empty() && IsBlank(uint8_t(text.back()))) text.pop_back();
  return text;
}

using ScreenChars = std::array<uint8_t, kScreenCells>;

constexpr uint8_t kVertical = 0xB3, kTopLeft = 0xDA, kTitleLeft = 0xB4, kTitleRight = 0xC3;

size_t CellIndex(int column, int row) {
  return size_t(row - 1) * kScreenColumns + size_t(column - 1);
}

// The lines of the frames and the backdrop's shade: where one window ends.
bool WindowEdge(uint8_t ch) {
  switch (ch) {
    case 0xB1:  // the backdrop's shade
    case kVertical:
    case 0xC4:
    case kTopLeft:
    case 0xBF:
    case 0xC0:
    case 0xD9:
      return true;
    default:
      return false;
  }
}

// Within a window: the brackets of a title count as blanks.
bool BlankInText(uint8_t ch) {
  return IsBlank(ch) || ch == kTitleLeft || ch == kTitleRight || WindowEdge(ch);
}

// The text of the cells from column `from` to `to` of a row, without leading
// or trailing blanks, a long run of blanks cut to three.
std::string CellText(const ScreenChars& chars, int row, int from, int to) {
  std::string text;
  int blanks = 0;
  for (int column = from; column <= to; ++column) {
    const uint8_t ch = chars[CellIndex(column, row)];
    if (BlankInText(ch)) {
      ++blanks;
      continue;
    }
    if (!text.empty()) text.append(size_t(blanks >= 8 ? 3 : blanks), ' ');
    blanks = 0;
    text += char(ch);
  }
  return text;
}

// The title of the framed window whose left edge stands in column `edge`
// at `row`, or nothing: up the edge to the top left corner, then the text
// between the title's brackets. *corner gets the corner's cell.
std::string WindowTitle(const ScreenChars& chars, int edge, int row, size_t* corner) {
  if (edge < 1) return {};
  int top = row;
  while (top >= 1 && chars[CellIndex(edge, top)] == kVertical) --top;
  if (top < 1 || top == row || chars[CellIndex(edge, top)] != kTopLeft) return {};
  *corner = CellIndex(edge, top);
  int column = edge + 1;
  while (column <= kScreenColumns && chars[CellIndex(column, top)] != kTitleLeft) {
    if (chars[CellIndex(column, top)] != 0xC4) return {};
    ++column;
  }
  const int first = column + 1;
  while (column <= kScreenColumns && chars[CellIndex(column, top)] != kTitleRight) ++column;
  if (column > kScreenColumns) return {};
  return CellText(chars, top, first, column - 1);
}

ScreenChars Characters(const VideoMemory& video) {
  ScreenChars chars;
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      chars[CellIndex(column, row)] = video.At(column, row).Ch;
    }
  }
  return chars;
}

// A part of a row as the transcript tells it: after its window's title when
// it has no label of its own and the window was not named yet. `edge` is the
// column of the window's edge left of the part.
std::string LabelledPart(std::string part, const ScreenChars& shown, int edge, int row,
                         std::vector<size_t>& titled) {
  size_t corner = 0;
  const std::string title = WindowTitle(shown, edge, row, &corner);
  if (title.empty() || std::find(titled.begin(), titled.end(), corner) != titled.end()) {
    return part;
  }
  titled.push_back(corner);
  if (part.find(':') == std::string::npos) part.insert(0, title + ": ");
  return part;
}

// What changed on one row. Each window's part of the row (the cells between
// two window edges) is told on its own: only the parts that changed since
// `told`, the ones side by side on one line.
std::string ChangedRowText(const ScreenChars& shown, const ScreenChars& told, int row,
                           std::vector<size_t>& titled) {
  std::string line;
  for (int from = 1; from <= kScreenColumns;) {
    if (WindowEdge(shown[CellIndex(from, row)])) {
      ++from;
      continue;
    }
    int to = from;
    while (to < kScreenColumns && !WindowEdge(shown[CellIndex(to + 1, row)])) ++to;
    std::string now = CellText(shown, row, from, to);
    if (!now.empty() && now != CellText(told, row, from, to)) {
      if (!line.empty()) line += "   ";
      line += LabelledPart(std::move(now), shown, from - 1, row, titled);
    }
    from = to + 1;
  }
  return line;
}

}  // namespace

Display::~Display() = default;

std::array<uint8_t, kScreenCells> Display::Blank() {
  ScreenChars blank;
  blank.fill(' ');
  return blank;
}

void Display::Flush(const VideoMemory& video, int /*cursorColumn*/, int /*cursorRow*/,
                    CursorShape /*shape*/) {
  TranscribeChangedRows(video);
  // A script that pipes keys in may wait on what we printed: let it out now.
  if (transcript_ && !readerGone_ && std::fflush(transcript_) != 0) TranscriptFailed(errno);
}

void Display::TranscribeChangedRows(const VideoMemory& video, bool atWait) {
  if (!Headless() || reportOnly_) return;
  // At a wait, the line being written was there first; a window drawn
  // next to it (its title on the same row) leaves it open.
  if (atWait) EndTranscriptLine();
  const ScreenChars shown = Characters(video);
  std::vector<size_t> titled;  // the windows named so far, by their corner
  for (int row = 1; row <= kScreenRows; ++row) {
    const std::string line = ChangedRowText(shown, told_, row, titled);
    if (!line.empty()) PrintLine(line);
    std::copy_n(shown.begin() + std::ptrdiff_t(CellIndex(1, row)), kScreenColumns,
                told_.begin() + std::ptrdiff_t(CellIndex(1, row)));
  }
}

void Display::Covering(const VideoMemory& before, int left, int top, int right, int bottom) {
  if (!Headless() || reportOnly_) return;
  TranscribeChangedRows(before, false);
  for (int row = std::max(top, 1); row <= std::min(bottom, kScreenRows); ++row) {
    for (int column = std::max(left, 1); column <= std::min(right, kScreenColumns); ++column) {
      told_[CellIndex(column, row)] = ' ';
    }
  }
}

void Display::Scrolling(const VideoMemory& before, bool up, int lines, int top, int bottom,
                        int left, int right) {
  if (!Headless() || reportOnly_) return;
  const int height = bottom - top + 1;
  if (lines <= 0 || lines >= height) {
    // The rectangle is wiped: a person saw what it showed until now.
    TranscribeChangedRows(before, false);
    for (int row = top; row <= bottom; ++row) {
      for (int column = left; column <= right; ++column) told_[CellIndex(column, row)] = ' ';
    }
    return;
  }
  // What the transcript told moves with the text, as on the screen.
  for (int i = 0; i < height; ++i) {
    const int row = up ? top + i : bottom - i;
    const int from = up ? row + lines : row - lines;
    const bool inside = from >= top && from <= bottom;
    for (int column = left; column <= right; ++column) {
      told_[CellIndex(column, row)] = inside ? told_[CellIndex(column, from)] : uint8_t(' ');
    }
  }
}

void Display::TakeAsTold(const VideoMemory& video) {
  if (reportOnly_) return;
  told_ = Characters(video);
}

void Display::Teletype(uint8_t ch, int row, int column) {
  if (reportOnly_) return;
  if (column >= 1 && column <= kScreenColumns && row >= 1 && row <= kScreenRows) {
    told_[CellIndex(column, row)] = ch;
  }
  // The cursor went to another row (a GotoXY, a new window), or back along
  // the row to write over what was there (a counter, a name shown in the same
  // place): the old line is done. A jump forward along the row leaves a gap.
  if (!line_.empty() && (row != lineRow_ || (column > 0 && column < nextColumn_))) {
    EndTranscriptLine();
  }
  if (!line_.empty() && column > nextColumn_ && nextColumn_ > 0 && line_.back() != ' ') {
    line_ += ' ';
  }
  lineRow_ = row;
  nextColumn_ = column > 0 ? column + 1 : 0;
  line_ += char(ch);
}

void Display::TeletypeLineEnd() {
  if (!reportOnly_) EndTranscriptLine();
}

void Display::StartReport() {
  // What the screens printed before is told; from here the report speaks.
  EndTranscriptLine();
  reportOnly_ = Headless();
}

void Display::Report(const std::string& line) {
  if (Headless()) PrintLine(line);
}

void Display::Close(const VideoMemory& video) {
  TranscribeChangedRows(video);
  EndTranscriptLine();
  if (transcript_ && !readerGone_ && std::fflush(transcript_) != 0) TranscriptFailed(errno);
}

void Display::EndTranscriptLine() {
  std::string line = WithoutTrailingBlanks(std::move(line_));
  line_.clear();
  if (!line.empty()) PrintLine(line);
}

void Display::PrintLine(const std::string& line) {
  // Every byte through the character set: a control byte in a BBS file shows
  // as a glyph or a stand-in and never reaches the reader's terminal as a
  // command.
  WriteTranscript(Spelled(line) + lineEnd_);
}

void Display::WriteTranscript(std::string_view text) {
  if (!transcript_ || readerGone_) return;
  if (std::fwrite(text.data(), 1, text.size(), transcript_) != text.size()) TranscriptFailed(errno);
}

void Display::TranscriptFailed(int error) {
  if (!OutputReaderGone(error)) return;  // a full disk: the run's work matters more
  readerGone_ = true;
  RequestOutputClosedStop();
}

void MemoryDisplay::Flush(const VideoMemory& video, int cursorColumn, int cursorRow,
                          CursorShape shape) {
  TranscribeChangedRows(video);
  ++Flushes;
  Shown = video;
  ShownCursorColumn = cursorColumn;
  ShownCursorRow = cursorRow;
  ShownCursor = shape;
}

void MemoryDisplay::Close(const VideoMemory& video) {
  TranscribeChangedRows(video);
  EndTranscriptLine();
  Shown = video;
  Closed = true;
}

void MemoryDisplay::PrintLine(const std::string& line) {
  Lines.push_back(Spelled(line));
}

std::vector<std::string> VisibleRows(const VideoMemory& video, const OutputCharset& charset) {
  std::vector<std::string> rows;
  for (int row = 1; row <= kScreenRows; ++row) {
    std::string text;
    for (int column = 1; column <= kScreenColumns; ++column) text += char(video.At(column, row).Ch);
    text = WithoutTrailingBlanks(std::move(text));
    if (!text.empty()) rows.push_back(charset.Spell(text));
  }
  return rows;
}
