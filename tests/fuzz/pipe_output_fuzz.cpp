// The pipe-code writer on the in-memory screen, and StripCodes. The first
// four bytes choose an output window and the start colour; the rest is the
// text. Whatever the text, the cursor stays in the window, no cell outside
// it changes, the transcript holds no control byte, and StripCodes matches a
// reference reading of its rule.
#include <cstdint>
#include <string>
#include <string_view>

#include "console/crt.h"
#include "console/pipe_output.h"
#include "console/platform/platform.h"
#include "console/text_helpers.h"
#include "support/fuzz_reference.h"
#include "support/fuzz_support.h"

namespace {

bool InWindow(int column, int row, const OutputWindow& w) {
  return column >= w.Left && column <= w.Right && row >= w.Top && row <= w.Bottom;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  UseFuzzPlatform();
  if (size >= 4) {
    SetWindow(1 + data[0] % kScreenColumns, 1 + data[1] % kScreenRows, 1 + data[2] % kScreenColumns,
              1 + data[1] % kScreenRows + data[3] % kScreenRows);
    SetTextAttr(data[3]);
    data += 4;
    size -= 4;
  }
  // Every cell marked, so that a write outside the window shows.
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) PutCell(column, row, 0xFE, 0x4F);
  }
  const OutputWindow window = CurrentWindow();
  std::string_view text = FuzzText(data, size);
  WritePiped(text);
  FUZZ_CHECK(InWindow(WhereX(), WhereY(), window));
  WritePipedLine(text.substr(0, text.size() / 2));
  FUZZ_CHECK(InWindow(WhereX(), WhereY(), window));
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      if (InWindow(column, row, window)) continue;
      Cell cell = CellAt(column, row);
      FUZZ_CHECK(cell.Ch == 0xFE && cell.Attr == 0x4F);
    }
  }
  std::string stripped = StripCodes(text);
  FUZZ_CHECK(stripped == ReferenceStripCodes(text));
  // The headless transcript carries glyphs only: no control byte reaches
  // standard output from a BBS text.
  ThePlatform().Flush();
  auto& display = dynamic_cast<MemoryDisplay&>(ThePlatform().Screen());
  for (const std::string& line : display.Lines) {
    for (unsigned char ch : line) FUZZ_CHECK(ch >= 0x20 && ch != 0x7F);
  }
  display.Lines.clear();
  return 0;
}
