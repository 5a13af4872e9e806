// Headless mode: nobody sees the screen, so what the programs wrote as
// teletype text (the running log of a batch run: areas packed, messages
// purged, the exit line) becomes plain UTF-8 lines on standard output, ready
// for cron's mail or a systemd journal.

#include "console/platform/display.h"

#include "console/platform/cp437.h"

namespace {

// NUL shows as a blank on the PC screen, so it counts as one here too.
bool IsBlank(uint8_t ch) {
  return ch == ' ' || ch == 0;
}

std::string WithoutTrailingBlanks(std::string text) {
  while (!text.empty() && IsBlank(uint8_t(text.back()))) text.pop_back();
  return text;
}

}  // namespace

Display::~Display() = default;

void Display::Flush(const VideoMemory& /*video*/, int /*cursorColumn*/, int /*cursorRow*/,
                    CursorShape /*shape*/) {
  // A script that pipes keys in may wait on what we printed: let it out now.
  if (transcript_) std::fflush(transcript_);
}

void Display::Teletype(uint8_t ch, int row, int column) {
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
  EndTranscriptLine();
}

void Display::Close(const VideoMemory& /*video*/) {
  EndTranscriptLine();
  if (transcript_) std::fflush(transcript_);
}

void Display::EndTranscriptLine() {
  std::string line = WithoutTrailingBlanks(std::move(line_));
  line_.clear();
  if (!line.empty()) PrintLine(line);
}

void Display::PrintLine(const std::string& line) {
  if (!transcript_) return;
  // Every byte through the code page: a control byte in a BBS file shows as
  // its glyph and never reaches the reader's terminal as a command.
  std::string text = Cp437ToUtf8(line);
  text += '\n';
  std::fwrite(text.data(), 1, text.size(), transcript_);
}

void MemoryDisplay::Flush(const VideoMemory& video, int cursorColumn, int cursorRow,
                          CursorShape shape) {
  ++Flushes;
  Shown = video;
  ShownCursorColumn = cursorColumn;
  ShownCursorRow = cursorRow;
  ShownCursor = shape;
}

void MemoryDisplay::Close(const VideoMemory& video) {
  EndTranscriptLine();
  Shown = video;
  Closed = true;
}

void MemoryDisplay::PrintLine(const std::string& line) {
  Lines.push_back(Cp437ToUtf8(line));
}

std::vector<std::string> VisibleRows(const VideoMemory& video, bool utf8) {
  std::vector<std::string> rows;
  for (int row = 1; row <= kScreenRows; ++row) {
    std::string text;
    for (int column = 1; column <= kScreenColumns; ++column) text += char(video.At(column, row).Ch);
    text = WithoutTrailingBlanks(std::move(text));
    if (text.empty()) continue;
    if (utf8) {
      rows.push_back(Cp437ToUtf8(text));
    } else {
      std::string ascii;
      for (unsigned char ch : text) ascii += AsciiStandIn(ch);
      rows.push_back(std::move(ascii));
    }
  }
  return rows;
}
