/*
 * Builds the 80x25 background screen in memory once and paints it on request. BuildBackdrop draws
 * into a VideoMemory image, where a later put replaces an earlier one in the same cell, and
 * BackdropImage keeps the bytes for the rest of the run. ShowBackdrop copies them to the screen
 * cell by cell, then writes the parts of row 25 that can differ between runs: the what-if notice
 * and the date.
 */
#include "shell/backdrop.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "console/crt.h"
#include "console/pipe_output.h"
#include "console/platform/video.h"
#include "console/text_helpers.h"
#include "console/version.h"
#include "console/what_if_run.h"

namespace {

// These 14 characters fill columns 3 to 16 of row 25, and the line drawn after them starts at 17;
// a text of another length needs that start moved too.
constexpr std::string_view kStatus = "TARNBEK v2.00 ";

std::array<uint8_t, VideoMemory::kBytes> BuildBackdrop() {
  VideoMemory image;
  auto put = [&](int column, int row, uint8_t ch, uint8_t attr) {
    image.Put(column, row, {ch, attr});
  };
  put(1, 1, 0xDA, 0x01);
  for (int c = 2; c <= 79; ++c) put(c, 1, 0xC4, 0x01);
  put(80, 1, 0xBF, 0x01);
  for (int row = 2; row <= 4; ++row) {
    put(1, row, 0xDB, 0x01);
    for (int c = 2; c <= 80; ++c) put(c, row, ' ', row == 2 ? 0x1F : row == 3 ? 0x1E : 0x19);
  }
  const std::string title =
      "Tarnbek - v" + std::string(kTarnbekVersion) + " - For Use With Renegade BBS Software";
  for (size_t i = 0; i < title.size(); ++i) put(2 + int(i), 2, uint8_t(title[i]), 0x1F);
  put(80, 2, 0xDB, 0x01);
  put(80, 3, 0xDB, 0x01);
  put(1, 5, 0xC0, 0x01);
  for (int c = 2; c <= 79; ++c) put(c, 5, 0xC4, 0x01);
  put(80, 5, 0xD9, 0x01);
  for (int row = 6; row <= 24; ++row) {
    for (int c = 1; c <= 80; ++c) put(c, row, 0xB1, 0x07);
  }
  put(1, 25, 0xC4, 0x01);
  put(2, 25, ' ', 0x01);
  for (size_t i = 0; i < kStatus.size(); ++i) put(3 + int(i), 25, uint8_t(kStatus[i]), 0x09);
  for (int c = 17; c <= 80; ++c) put(c, 25, 0xC4, 0x01);
  std::array<uint8_t, VideoMemory::kBytes> bytes;
  std::copy(image.Bytes().begin(), image.Bytes().end(), bytes.begin());
  return bytes;
}

}  // namespace

const std::array<uint8_t, VideoMemory::kBytes>& BackdropImage() {
  static const auto image = BuildBackdrop();
  return image;
}

void ShowBackdrop() {
  CursorHidden();
  const auto& image = BackdropImage();
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      // A cell is two bytes, character then attribute, so a row takes 160. Column 62 of row 25 is
      // at 24 * 160 + 61 * 2 = 3962.
      size_t at = size_t(row - 1) * 160 + size_t(column - 1) * 2;
      PutCell(column, row, image[at], image[at + 1]);
    }
  }
  TakeScreenAsTold();
  DosDateTime now = Now();
  // The pipe codes below set only the foreground, so the black background of row 25 has to be set
  // first.
  SetBackground(0);
  if (WhatIfRun()) {
    // The notice is 33 characters long and ends at column 52, clear of the date at 62.
    GotoXY(20, 25);
    WritePiped("|14 What-If Run: No File Is Changed ");
  }
  GotoXY(62, 25);
  WritePiped("|03 " + std::string(DayName(now.DayOfWeek)) + " " +
             std::string(MonthName(now.Month)) + " " + TwoDigits(uint16_t(now.Day)) + ", " +
             NumToText(now.Year, 4, '0', 'L') + " ");
}
