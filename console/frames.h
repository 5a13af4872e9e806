// The pieces every screen is built from: framed windows with a title and a
// shadow, the one-line prompt window, the missing-file notice, progress bars.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "console/bbs_text.h"

// A window's place on the screen: columns Left to Right and rows Top to
// Bottom, 1-based, the frame's edges included.
struct Rect {
  int Left = 1;
  int Top = 1;
  int Right = 80;
  int Bottom = 25;
};

// A frame's colours: the title, the lit upper and left edges, the dark lower
// and right edges, and the background the window is filled with.
struct FrameLook {
  int Title = 10;
  int Light = 9;
  int Dark = 0;
  int Background = 1;
};
// Every window of the programs has this look.
inline constexpr FrameLook kStandardLook{};

// Whether the window casts a shadow to its lower right.
enum class Shadow { None, Cast };

// A filled window lit from the upper left. Frames go straight into screen
// memory; only the title goes through teletype output at the cursor.
// Without a title the top edge is whole.
void DrawFrame(const FrameLook& look, const Rect& area, Shadow shadow,
               std::optional<std::string_view> title);
// A window of the standard look, with or without a title.
void DrawStandardFrame(std::string_view title, const Rect& area, Shadow shadow = Shadow::Cast);
void DrawStandardFrame(const Rect& area, Shadow shadow = Shadow::Cast);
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
