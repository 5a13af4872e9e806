/*
 * Draws short message boxes over the area editor's screen and holds each one for a fixed time with
 * Delay, reading no key. Every notice draws its frame first, then writes its text inside, and
 * returns without erasing anything, so the caller has to redraw what was underneath. Names and
 * descriptions arrive as arguments; nothing is read from a file here.
 */
#include "areaeditor/editor_notices.h"

#include <string>

#include "areaeditor/editor_text.h"
#include "console/crt.h"
#include "console/frames.h"
#include "console/pipe_output.h"
#include "console/text_helpers.h"

namespace {
// The notices sit inside the list window, which the list redraws.
void NoticeFrame() {
  // Rows 11 to 13 leave a single text row, 12, where the cursor is left for the caller to write
  // on.
  DrawStandardFrame({10, 11, 70, 13});
  GotoXY(12, 12);
}
}  // namespace

void RefusedFileNotice(std::string_view verb, std::string_view name) {
  NoticeFrame();
  WritePiped("|15Could Not " + std::string(verb) + " ");
  // WriteData puts out plain text, so the colour has to be set by a call and not by a pipe code in
  // the string.
  SetForeground(14);
  WriteData(name);
  WritePiped("|15...");
  Delay(2000);
}

namespace {

// "<what><name>" with the reason under it, for two seconds: something kept.
void KeptNotice(std::string_view what, std::string_view name, std::string_view reason) {
  // One row taller than NoticeFrame's box: row 11 takes the name, row 12 the reason.
  DrawStandardFrame({10, 10, 70, 13});
  WritePipedAt(12, 11, "|15" + std::string(what));
  SetForeground(14);
  WriteData(name);
  WritePipedAt(12, 12, "|15" + std::string(reason));
  Delay(2000);
}

}  // namespace

void KeptDirectoryNotice(std::string_view path, std::string_view reason) {
  KeptNotice("Kept The Files In ", path, reason);
}

void KeptBaseNotice(std::string_view fileName, std::string_view reason) {
  KeptNotice("Kept The Base Files Of ", fileName, reason);
}

void FileNameInUseNotice(std::string_view fileName, std::string_view usedBy,
                         std::string_view description) {
  DrawStandardFrame({10, 10, 70, 13});
  WritePipedAt(12, 11, "|15File Name ");
  SetForeground(14);
  WriteData(fileName);
  WritePiped("|15 Is Used By " + std::string(usedBy));
  GotoXY(12, 12);
  SetForeground(14);
  // WriteData would show colour codes as literal characters, so they are stripped from the
  // description first.
  WriteData(StripCodes(description));
  Delay(2000);
}

void AreaFileChangedNotice() {
  DrawStandardFrame({8, 10, 72, 13});
  WritePipedAt(10, 11, "|14MBASES.DAT|15 Was Changed Since The Editor Was Started.");
  WritePipedAt(10, 12, "|15Nothing Was Deleted. Leave The Editor And Start It Again.");
  Delay(3000);
}

void InterruptedRebuildNotice() {
  DrawStandardFrame({4, 10, 76, 14});
  WritePipedAt(6, 11, "|14MBASES.DA1|15 Exists: An Earlier Delete Of Tagged Areas Was Cut Short.");
  WritePipedAt(6, 12, "|15It Holds MBASES.DAT As It Was Before. Copy It Over MBASES.DAT, Or");
  WritePipedAt(6, 13, "|15Remove It, Then Start The Editor Again. Nothing Was Changed.");
  Delay(3000);
}

void TooManyAreasNotice(uint32_t count) {
  DrawStandardFrame({10, 10, 70, 13});
  WritePipedAt(
      12, 11,
      "|15MBASES.DAT Holds |14" + std::to_string(count) + "|15 Areas; The Editor Holds Only 1024.");
  WritePipedAt(12, 12, "|15The Editor Was Not Started. Nothing Was Changed.");
  Delay(3000);
}
