// Small screen pieces the nightly maintenance jobs share: the per-area lines
// of the "Processing Areas" window, and status fields that are overwritten
// in place while a job runs.
//
// A status field changes for every message (a running count, the file being
// looked at, the time taken, a progress bar). Those go straight into screen
// memory: the screen shows the same, but the headless transcript of a
// nightly run keeps one line per area instead of one per message, and the
// run spends its time on the message bases rather than on output.
#pragma once

#include <cstdint>
#include <string_view>

// Ends the current line unless the cursor already stands at the start of
// one, so every area starts on a line of its own without blank lines.
void StartNewLine();
// Moves to a column of the output window on the cursor's row.
void GotoWindowColumn(int column);
// Writes piped text at a column of the output window on the cursor's row,
// after a blank in the column before it (which stands empty in every line
// of the jobs), so the headless transcript keeps the fields apart.
void WriteInColumn(int column, std::string_view piped);

// Writes text into screen memory at a screen position in the given
// foreground colour on the current background; the cursor does not move.
void PutStatusText(int column, int row, std::string_view text, int foreground);

// The bar of 25 cells of the twit filter: `filled` full blocks in yellow,
// the rest light shade in light cyan, from column 5 of the row.
void PutProgressBar(int row, int filled);
// floor(100 * done / total) div 4: 0 to 25 cells; an empty total is 0.
int ProgressCells(int32_t done, int32_t total);
