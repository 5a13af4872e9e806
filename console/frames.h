// The pieces every screen is built from: framed windows with a title and a
// shadow, the one-line prompt window, the missing-file notice, progress bars.
#pragma once

#include <string>
#include <string_view>

#include "console/bbs_text.h"

constexpr std::string_view kNoTitle = "NoTitle";

// A filled window lit from the upper left. Frames go straight into screen
// memory; only the title goes through teletype output at the cursor.
void DrawFrame(std::string_view title, int titleColour, int left, int top, int right, int bottom,
               int lightColour, int darkColour, int background, bool shadow);
// The standard look: title colour 10, edges 9 and 0, blue background.
void DrawStandardFrame(std::string_view title, int left, int top, int right, int bottom,
                       bool shadow);
// "Invalid Or Missing <name>..." for two seconds; the caller carries on.
// The name shows as glyphs: it is often built from the BBS's files.
void MissingFileNotice(std::string_view name);
void MissingFileNotice(const BbsText& name);
// The prompt window over rows 11-13; the cursor waits at column 13, row 12.
void InputDialog(std::string_view title);

// Progress bars: an empty row of light shade in colour 11, filled from the
// left with full blocks in yellow, the percentage scale beneath in white.
enum class ProgressBarSize { Cells25 = 25, Cells50 = 50 };
void DrawProgressBar(int column, int row, ProgressBarSize size);
// Fills the first `cells` cells of the bar (at most its size).
void FillProgressBar(int column, int row, int cells);
// Shows the first `filled` cells of the bar full and the rest empty again,
// straight in screen memory, for a bar that also starts over.
void SetProgressBar(int column, int row, ProgressBarSize size, int filled);
// The piped texts DrawProgressBar writes: the empty bar, and the scale.
std::string EmptyProgressBarText(ProgressBarSize size);
std::string ProgressScaleText(ProgressBarSize size);
