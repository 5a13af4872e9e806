/*
 * Draws the multitasking panel: boxes first, then labels over them, then one mark for the detected
 * environment and one for SHARE.
 */
#include "shell/multitasker.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "console/crt.h"
#include "console/frames.h"
#include "console/pipe_output.h"
#include "console/platform/dos_system.h"

namespace {

// The panel's labels from row 8 down, and the row that marks each type.
constexpr std::array<std::string_view, 11> kPanelLabels = {
    "None",     "Desqview", "Windows Enh", "Windows Std",  "OS/2",      "DoubleDOS",
    "MultiDos", "VMiX",     "TopView",     "TaskSwitcher", "Windows NT"};
// Indexed by detected type, whose order differs from the labels: type 2 gives row 16, the ninth
// label, "TopView".
constexpr std::array<int, 11> kRowOfType = {8, 9, 16, 12, 10, 13, 11, 17, 14, 15, 18};
constexpr uint8_t kMark = 254;

}  // namespace

void DrawMultitaskingPanel(bool shareLoaded) {
  DrawStandardFrame("Multitasking", {3, 7, 22, 22});
  WritePiped("|17|09");
  for (int row = 8; row <= 21; ++row) WritePipedAt(5, row, "[ ]");
  WritePiped("|03");
  int row = 8;
  for (std::string_view label : kPanelLabels) {
    WritePipedAt(10, row++, label);
    WriteLineEnd();
  }
  // The three leading blanks wipe out the box drawn on row 19, which is a heading.
  WritePipedAt(5, 19, "|10   SHARE.EXE");
  WritePipedAt(10, 20, "|03Loaded");
  WritePipedAt(10, 21, "Not Loaded");
  SetForeground(12);
  const uint8_t detected = MultitaskerType();
  // A type beyond the table counts as 0, "None", so the lookup stays in range.
  const uint8_t type = detected < kRowOfType.size() ? detected : 0;
  GotoXY(6, kRowOfType[type]);
  WriteChar(kMark);
  GotoXY(6, shareLoaded ? 20 : 21);
  WriteChar(kMark);
  SetBackground(0);
}
