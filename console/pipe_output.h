// Screen text with pipe codes: "|" and two characters read as a number;
// 00-15 set the foreground colour (and clear blink), 16-23 the background.
// The bar and the two characters after it are never written.
#pragma once

#include <string_view>

#include "console/bbs_text.h"

void WritePiped(std::string_view text);
void WritePipedLine(std::string_view text);
// WritePiped for texts that hold BBS data (an area name with its colour
// codes, a subject): the codes are obeyed, every other byte is shown as its
// glyph (WriteData), so CR, LF, backspace and bell are never obeyed.
void WritePipedData(std::string_view text);
void WritePipedData(const BbsText& text);
// Writes text at a screen position (column, row from 1).
void WritePipedAt(int column, int row, std::string_view text);
