// The teletype console: output at the cursor in the current attribute, inside
// the current output window, with wrap, scroll, CR, LF, backspace and bell;
// the cursor shapes; the key wait; the BIOS scroll of a rectangle. Screen
// coordinates are columns 1-80 and rows 1-25 of the whole screen.
#pragma once

#include <cstdint>
#include <string_view>

#include "console/bbs_text.h"
#include "console/model/date_time.h"
#include "console/model/screen.h"

struct OutputWindow {
  int Left = 1, Top = 1, Right = kScreenColumns, Bottom = kScreenRows;
};

// The output window; the cursor moves to its top left corner.
void SetWindow(int left, int top, int right, int bottom);
void ResetWindow();  // the whole screen
OutputWindow CurrentWindow();

void GotoXY(int column, int row);
int WhereX();
int WhereY();

uint8_t TextAttr();
void SetTextAttr(uint8_t attr);
void SetForeground(int colour);  // 0-15, clears blink
void SetBackground(int colour);  // 0-7
// Current attribute := foreground + 16 x background.
void SetColours(int background, int foreground);

// Teletype output of CP437 bytes (no pipe codes).
void WriteChar(uint8_t ch);
void WriteText(std::string_view text);
// Teletype output of BBS data (area names, subjects, user names): every
// byte is shown as its glyph and advances the cursor, CR, LF, backspace and
// bell included, so a control byte in a file never moves the cursor,
// scrolls a window or sounds the speaker.
void WriteGlyph(uint8_t ch);
void WriteData(std::string_view text);
void WriteData(const BbsText& text);
void WriteLineEnd();
// Blanks the output window in the current attribute; cursor to its top left.
void ClearScreen();

void CursorHidden();
void CursorNormal();
void CursorBlock();

// Loops until a key is waiting, without using the processor. Does not read it.
void WaitKey();
// The "any key" wait of a screen that is only there to be read (a help
// screen): WaitKey in a terminal; headless mode, where nobody reads it, goes
// on at once and needs no key. The key stays waiting, as with WaitKey.
void WaitForReader();
// The next key byte: a character, or 0 followed by the scan code.
uint8_t ReadKey();
// The next key upper-cased (letters a-z only).
uint8_t ReadKeyUpper();
// Drops every key typed ahead.
void DiscardKeys();
void Beep();
// A wait that lets a person read the screen (skipped in headless mode).
void Delay(int milliseconds);
DosDateTime Now();

enum class ScrollDirection { Up, Down };
// BIOS video functions 06h and 07h: rows and columns count from 0; a line
// count of 0 blanks the rectangle with the fill attribute.
void ScrollArea(ScrollDirection direction, int lines, int top, int bottom, int left, int right,
                uint8_t fillAttr);

// Direct writes into screen memory, bypassing the window and cursor.
void PutCell(int column, int row, uint8_t ch, uint8_t attr);
Cell CellAt(int column, int row);

// The transcript of a headless run takes what the screen shows now as
// already told (the backdrop is furniture), and prints only what changes.
void TakeScreenAsTold();
// A window is about to be drawn over the rectangle (frames.h).
void CoverForWindow(int left, int top, int right, int bottom);

// Back to the state at start: whole-screen window, light grey on black.
void ResetConsole();
