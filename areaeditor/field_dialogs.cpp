/*
 * Pop-up dialogs that let the user change one setting, or one group of settings, of a companion
 * record held by the caller. Apart from the colour dialog, which asks its four questions once,
 * they loop: draw the state from the record, read a key, store the new value in the record, draw
 * again. The record is therefore already changed when the closing key arrives, and that key only
 * ends the loop. Saving is left to the caller.
 */
#include "areaeditor/field_dialogs.h"

#include <array>
#include <string>
#include <string_view>

#include "areaeditor/editor_keys.h"
#include "areaeditor/editor_text.h"
#include "console/crt.h"
#include "console/frames.h"
#include "console/keys.h"
#include "console/pipe_output.h"

namespace {

constexpr uint8_t kSelected = 0x31;  // blue on cyan
constexpr uint8_t kOther = 0x1F;     // white on blue
constexpr std::string_view kHint = "|17|14(<CR> Or \"Esc\" To Quit)";

bool Ends(const EditorKey& key) {
  return key.Is(KeyCode::kEnter) || key.Is(KeyCode::kEscape);
}
// Up and Left both mean the previous choice, as Down and Right both mean the next one. IsScan
// accepts extended keys only, so typed letters with the same codes do not match.
bool IsBack(const EditorKey& key) {
  return key.IsScan(ScanCode::kUp) || key.IsScan(ScanCode::kLeft);
}
bool IsForward(const EditorKey& key) {
  return key.IsScan(ScanCode::kDown) || key.IsScan(ScanCode::kRight);
}

// One line of a choice list from `column`, padded up to column 52.
void WriteChoice(int column, int row, std::string_view text, bool selected, bool pad = true) {
  GotoXY(column, row);
  SetTextAttr(selected ? kSelected : kOther);
  WriteData(text);
  // Column 53 is where the cursor ends, so the last blank lands in column 52. The blanks carry the
  // line's own attribute, which makes the selection bar equally long for short and long texts.
  if (pad) BlankTo(53);
}

// The flag dialog's lines, top to bottom.
constexpr std::string_view kFlagOrder = "KSOTIRUAPF";

const BaseFlagInfo& FlagOfLetter(char letter) {
  // A search by letter, so the dialog's line order in kFlagOrder need not follow the order of
  // kBaseFlags.
  for (const BaseFlagInfo& flag : kBaseFlags) {
    if (flag.Letter == letter) return flag;
  }
  return kBaseFlags.front();  // every letter of kFlagOrder is there
}

void DrawFlagDialog(uint16_t flags) {
  DrawStandardFrame("Message Area Stats", {18, 8, 60, 19});
  WritePipedAt(20, 19, kHint);
  for (size_t i = 0; i < kFlagOrder.size(); ++i) {
    const BaseFlagInfo& flag = FlagOfLetter(kFlagOrder[i]);
    WritePipedAt(20, 9 + int(i), "|03" + std::string(flag.DialogText));
    if (flags & flag.Bit) {
      SetForeground(12);
      // The mark goes one column right of the start of the line, over a character of DialogText,
      // so that text has to leave its second column free.
      GotoXY(21, 9 + int(i));
      WriteChar(251);
    }
  }
}

// A colour answer: one key code, a digit sets the colour.
uint8_t ColourAnswer(const ColourScheme& scheme, std::string_view label, uint8_t colour) {
  WritePiped(label);
  WaitKey();
  uint8_t key = ReadKey();
  // '7' gives colour 7. Any other key keeps the old colour, which is still written out below as
  // the answer.
  if (key >= '0' && key <= '9') colour = uint8_t(key - '0');
  SetTextAttr(scheme.Attr(colour));
  WriteText(std::to_string(colour));
  return colour;
}

}  // namespace

void ChooseAnonymousMode(CompanionRecord& record) {
  DrawStandardFrame("Anonymous", {25, 10, 53, 16});
  WritePipedAt(27, 16, kHint);
  for (;;) {
    SetBackground(1);
    uint8_t mode = record.Anonymous();
    // Stored modes run from 0 to 4 while the keys run from 1 to 5, so key '3' stores mode 2. A
    // stored mode above 4 highlights no line.
    for (uint8_t m = 0; m < 5; ++m) WriteChoice(26, 11 + m, AnonymousChoice(m), mode == m);
    EditorKey key = ReadEditorKey();
    if (Ends(key)) return;
    if (!key.Extended && key.Code >= '1' && key.Code <= '5') {
      record.SetAnonymous(uint8_t(key.Code - '1'));
    } else if (IsBack(key)) {
      // Wraps from the first choice to the last, and brings a mode out of range back to 4: 2
      // becomes 1, 0 becomes 4, 7 becomes 4.
      record.SetAnonymous(mode >= 1 && mode <= 4 ? uint8_t(mode - 1) : 4);
    } else if (IsForward(key)) {
      // The same in the other direction: 3 becomes 4, while 4 and anything above it become 0.
      record.SetAnonymous(mode <= 3 ? uint8_t(mode + 1) : 0);
    }
  }
}

void ToggleAreaFlags(CompanionRecord& record) {
  for (;;) {
    DrawFlagDialog(record.BaseFlags());
    EditorKey key = ReadEditorKey();
    if (Ends(key)) return;
    // Scan codes overlap the letters: the Left arrow's is 75, the code of 'K', and would flip that
    // flag if it got past this line.
    if (key.Extended) continue;
    // Must come before FlagOfLetter, which answers an unknown letter with the first flag of the
    // table instead of failing.
    if (kFlagOrder.find(char(key.Code)) == std::string_view::npos) continue;
    record.SetBaseFlags(record.BaseFlags() ^ FlagOfLetter(char(key.Code)).Bit);
  }
}

void ChooseNetworkAddress(const EditorSession& session, CompanionRecord& record) {
  DrawStandardFrame("Network Addresses", {25, 8, 53, 19});
  WritePipedAt(27, 19, kHint);
  for (;;) {
    uint8_t number = record.AddressIndex();
    for (int i = 0; i < 10; ++i) {
      // The digit shown is both the key to press and the index stored in the record, with no
      // offset between them.
      std::string line = " " + std::to_string(i) + ". " + AddressText(session, i);
      WriteChoice(26, 9 + i, line, number == i);
    }
    EditorKey key = ReadEditorKey();
    if (Ends(key)) return;
    if (!key.Extended && key.Code >= '0' && key.Code <= '9') {
      record.SetAddressIndex(uint8_t(key.Code - '0'));
    } else if (IsBack(key)) {
      // A number past the ten comes back into range at the first arrow.
      record.SetAddressIndex(number == 0 || number > 9 ? 9 : uint8_t(number - 1));
    } else if (IsForward(key)) {
      // 9 wraps to 0, and a number past the ten, such as 200, also lands on 0.
      record.SetAddressIndex(number >= 9 ? 0 : uint8_t(number + 1));
    }
  }
}

void ChooseColours(const ColourScheme& scheme, CompanionRecord& record) {
  DrawStandardFrame("Colours", {21, 11, 57, 13});
  GotoXY(23, 12);
  // Every key code is one answer: an extended key uses up two of the four.
  record.SetTextColour(ColourAnswer(scheme, "|17|03Text=", record.TextColour()));
  record.SetQuoteColour(ColourAnswer(scheme, "|17|03  Quote=", record.QuoteColour()));
  record.SetTearColour(ColourAnswer(scheme, "|17|03  Tear=", record.TearColour()));
  record.SetOriginColour(ColourAnswer(scheme, "|17|03  Origin=", record.OriginColour()));
  WritePipedLine("");
  WritePiped("|17");
}

void ChooseScanForTwits(CompanionRecord& record) {
  for (;;) {
    DrawStandardFrame({30, 17, 36, 20});
    // Any value other than 0 is shown as Yes.
    bool yes = record.ScanForTwits() != 0;
    WriteChoice(31, 18, " Yes ", yes, false);
    WriteChoice(31, 19, " No  ", !yes, false);
    EditorKey key = ReadEditorKey();
    if (key.Is('Y')) {
      record.SetScanForTwits(1);
      return;
    }
    if (key.Is('N')) {
      record.SetScanForTwits(0);
      return;
    }
    // Enter leaves the stored value as it is. Escape matches none of these tests, so the dialog
    // simply stays open.
    if (key.Is(KeyCode::kEnter)) return;
    if (key.Extended && (IsBack(key) || IsForward(key))) record.SetScanForTwits(yes ? 0 : 1);
  }
}
