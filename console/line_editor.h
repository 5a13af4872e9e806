// The one single-line field editor behind every text the sysop types: file
// names, message fields, twit names, area fields. The field shows as a row of
// fill characters with the current value highlighted, so that the first typed
// character replaces it; insert and overwrite, the cursor keys, Home, End,
// Del, Backspace, Ctrl-Y (clear) and Escape (cancel).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console/bbs_text.h"

// Edits until Enter (the edited text) or Escape (the initial text). The field
// starts at (column, row) and is maxLength (1-255) cells wide; background
// 0-7 and foreground 0-15 are its normal colours; fill shows in its empty
// part; with upperCase every typed letter is upper-cased. The cursor is left
// hidden and the background black.
std::string EditLine(std::string_view initial, int maxLength, int column, int row, int background,
                     int foreground, uint8_t fill, bool upperCase);
// The same for a value read from the BBS's files. Every field shows its
// bytes as glyphs, so a control byte never moves the cursor out of it.
std::string EditLine(const BbsText& initial, int maxLength, int column, int row, int background,
                     int foreground, uint8_t fill, bool upperCase);
