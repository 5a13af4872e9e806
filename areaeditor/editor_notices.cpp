/*
 * Draws the editor's warning boxes: a notice frames a few rows in the middle of the screen, writes
 * its text inside and holds it for two or three seconds. No key is read and nothing is returned,
 * so the caller carries on once the delay ends. Fixed wording goes through WritePiped, where |15
 * and |14 switch colours; names and descriptions go through WriteData after SetForeground(14), so
 * that a code inside them is not acted on. Several texts state what was or was not done, so a call
 * belongs after that outcome is settled.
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
  // Rows 11 and 13 are the borders, so row 12 is the single line for text; the cursor is left
  // there for the caller to write on.
  DrawStandardFrame({10, 11, 70, 13});
  GotoXY(12, 12);
}
}  // namespace

void RefusedFileNotice(std::string_view verb, std::string_view name) {
  NoticeFrame();
  WritePiped("|15Could Not " + std::string(verb) + " ");
  SetForeground(14);
  WriteData(name);
  WritePiped("|15...");
  Delay(2000);
}

namespace {

// "<what><name>" with the reason under it, for two seconds: something kept.
void KeptNotice(std::string_view what, std::string_view name, std::string_view reason) {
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
  // The |15 written just before changed the foreground, so it is set again for the description.
  SetForeground(14);
  // WriteData would print colour codes as characters, so they are taken out first.
  WriteData(StripCodes(description));
  Delay(2000);
}

void AreaFileChangedNotice() {
  DrawStandardFrame({8, 10, 72, 13});
  WritePipedAt(10, 11, "|14MBASES.DAT|15 Was Changed Since The Editor Was Started.");
  WritePipedAt(10, 12, "|15Nothing Was Deleted. Leave The Editor And Start It Again.");
  Delay(3000);
}

void InterruptedRebuildNotice(const AreaCopyState& copy) {
  const std::string held = std::to_string(copy.CopyAreas);
  const std::string now = std::to_string(copy.FileAreas);
  DrawStandardFrame({3, 10, 77, 15});
  WritePipedAt(5, 11, "|14MBASES.DA1|15 Exists: An Earlier Delete Of Tagged Areas Was Cut Short.");
  // Same means equal byte for byte, so removing the copy loses nothing; equal counts with one
  // differing record take the other branch.
  if (copy.Same) {
    WritePipedAt(5, 12, "|15It Holds The Same |14" + held + "|15 Areas As MBASES.DAT, Which The");
    WritePipedAt(5, 13,
                 "|15Delete Did Not Change: Remove MBASES.DA1, Then Start The Editor Again.");
  } else {
    WritePipedAt(5, 12,
                 "|15It Holds The |14" + held +
                     "|15 Areas From Before The Delete; MBASES.DAT Has |14" + now + "|15 Now.");
    // With 12 areas in the copy and 10 in MBASES.DAT this offers to copy it over for all 12, or to
    // remove it and keep the 10.
    WritePipedAt(5, 13,
                 "|15Copy It Over MBASES.DAT For All |14" + held +
                     "|15, Or Remove It To Keep The |14" + now + "|15.");
  }
  WritePipedAt(5, 14, "|15Nothing Was Changed.");
  Delay(3000);
}

void UnwritableFileNotice(std::string_view name, const WriteRefusal& refusal) {
  DrawStandardFrame({6, 10, 74, 13});
  GotoXY(8, 11);
  SetForeground(14);
  WriteData(name);
  WritePiped(refusal.Exists ? "|15 Exists But Cannot Be Written" : "|15 Cannot Be Created");
  // A file that could not be created has no owner to name.
  if (!refusal.Owner.empty() && refusal.Exists) {
    WritePiped("|15 (Owner: ");
    SetForeground(14);
    WriteData(CutText(refusal.Owner, 20));
    WritePiped("|15)");
  }
  WritePipedAt(8, 12, "|15The Editor Was Not Started: The Log Says What To Do.");
  Delay(3000);
}

void SharedBaseNotice(std::string_view fileName, std::string_view usedBy,
                      std::string_view description) {
  DrawStandardFrame({8, 10, 72, 14});
  WritePipedAt(10, 11, "|15The Files Of ");
  SetForeground(14);
  WriteData(fileName);
  // The colon announces the description on the next row, so it is left off when there is none.
  WritePiped("|15 Are Used By " + std::string(usedBy) + (description.empty() ? "" : ":"));
  GotoXY(10, 12);
  SetForeground(14);
  WriteData(StripCodes(description));
  WritePipedAt(10, 13, "|15Nothing Was Renamed Or Erased.");
  Delay(2000);
}

void AreaFileChangedDuringDeleteNotice() {
  DrawStandardFrame({6, 10, 74, 15});
  WritePipedAt(8, 11, "|14MBASES.DAT|15 Was Changed By Another Program During The Delete.");
  WritePipedAt(8, 12, "|15The Delete Stopped: Nothing More Was Erased, And MBASES.DAT Was");
  WritePipedAt(8, 13, "|15Left As The Other Program Left It. The Log Names What Was Removed.");
  WritePipedAt(8, 14, "|15Leave The Editor And Start It Again.");
  Delay(3000);
}

void AreaCopyInTheWayNotice() {
  DrawStandardFrame({6, 10, 74, 13});
  WritePipedAt(8, 11, "|14MBASES.DA1|15 Exists: Another Delete Of Tagged Areas Is Running,");
  WritePipedAt(8, 12, "|15Or One Was Cut Short. Nothing Was Deleted.");
  Delay(3000);
}

void TooManyAreasNotice(uint32_t count) {
  DrawStandardFrame({10, 10, 70, 13});
  // The 1024 is typed into the text and has to follow EditorSession::kMaxAreas if that changes.
  WritePipedAt(
      12, 11,
      "|15MBASES.DAT Holds |14" + std::to_string(count) + "|15 Areas; The Editor Holds Only 1024.");
  WritePipedAt(12, 12, "|15The Editor Was Not Started. Nothing Was Changed.");
  Delay(3000);
}
