// TARNBEK.DOC: the manual loaded from a file holding the input, then paged
// through the viewer on the in-memory screen with a few scripted keys (the
// paging keys, a topic search, Escape). Nothing may crash, the lines kept
// fit the viewer's limits, and the cursor stays on the screen.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "console/crt.h"
#include "console/keys.h"
#include "console/platform/keyboard.h"
#include "console/platform/platform.h"
#include "docviewer/manual_file.h"
#include "docviewer/manual_pager.h"
#include "docviewer/tarndoc.h"
#include "support/fuzz_support.h"

namespace {

std::string Extended(uint8_t scan) {
  return std::string{'\0', char(scan)};
}

std::string Keys() {
  std::string keys;
  for (int i = 0; i < 3; ++i) keys += Extended(ScanCode::kPgDn);
  keys += Extended(ScanCode::kDown) + Extended(ScanCode::kDown) + Extended(ScanCode::kUp);
  keys += Extended(ScanCode::kPgUp);
  keys += "F" + Extended(ScanCode::kDown) + Extended(ScanCode::kDown) + char(KeyCode::kEnter);
  keys += Extended(ScanCode::kPgDn) + Extended(ScanCode::kDown) + "F" + char(KeyCode::kEscape);
  keys += char(KeyCode::kEscape);
  return keys;
}

void CheckCursor() {
  FUZZ_CHECK(WhereX() >= 1 && WhereX() <= kScreenColumns);
  FUZZ_CHECK(WhereY() >= 1 && WhereY() <= kScreenRows);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  UseFuzzPlatform();
  WriteFuzzFile(kManualName, FuzzText(data, size));
  std::optional<std::vector<std::string>> lines = LoadManual();
  FUZZ_CHECK(lines.has_value());
  FUZZ_CHECK(lines->size() <= kManualLineLimit);
  for (const std::string& line : *lines) FUZZ_CHECK(line.size() <= kManualWidth);

  // The pager alone, past both ends of the manual.
  ManualPager pager(*lines);
  pager.ShowPage(0);
  for (int i = 0; i < 3; ++i) pager.PageDown(), pager.LineDown();
  CheckCursor();
  FUZZ_CHECK(pager.Last() == pager.First() + kPageLines - 1);
  for (int i = 0; i < 3; ++i) pager.PageUp(), pager.LineUp();
  FUZZ_CHECK(pager.First() >= 0);

  // The whole viewer on the file, keys from the script.
  auto& keyboard = dynamic_cast<ScriptedKeyboard&>(ThePlatform().Keys());
  keyboard.Push(Keys());
  RunTarndoc();
  CheckCursor();
  ThePlatform().Flush();
  dynamic_cast<MemoryDisplay&>(ThePlatform().Screen()).Lines.clear();
  return 0;
}
