/*
 * Shows one area's settings as a lettered form and lets the user change them one key at a time.
 * RunOneAreaForm reads the companion record from the file, draws the form and hands one key to
 * Act, which edits a field, steps to a neighbouring area or ends the form. The record is a local
 * copy read again on every pass, so a change survives only if it is saved before Act returns.
 * Stepping also moves the list position in the session, so the list can go on from the area shown
 * last.
 */
#include "areaeditor/one_area_form.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "areaeditor/area_fields.h"
#include "areaeditor/area_file_changes.h"
#include "areaeditor/editor_keys.h"
#include "areaeditor/editor_text.h"
#include "areaeditor/field_dialogs.h"
#include "console/crt.h"
#include "console/frames.h"
#include "console/keys.h"
#include "console/line_editor.h"
#include "console/pipe_output.h"
#include "console/text_helpers.h"

namespace {

constexpr int kValueColumn = 30;
constexpr uint8_t kFieldFill = 176;

// Position in this table decides the row on screen, and LineOf works out the same row from the
// letter. A label moved or inserted here would part from its value unless the letters change too.
constexpr std::array<std::string_view, 16> kLabels = {
    "A.  Description", "B.  FileName",    "C.  Path",           "D.  ACS",
    "E.  Post ACS",    "F.  MCI ACS",     "G.  SysOp ACS",      "H.  Max Messages",
    "I.  Anonymous",   "J.  Password",    "K.  Msg Base Stats", "L.  Address",
    "M.  Colors",      "N.  Origin Line", "O.  Scan For Twits", "P.  Days To Delete Msgs",
};

// The free-text fields: key, field, longest text, upper case.
struct TextField {
  char Key;
  AreaField Field;
  int Max;
  bool Upper;
};
// Act searches this table before its switch, so a letter listed here never reaches a case of the
// same letter there.
constexpr std::array<TextField, 7> kTextFields = {{
    {'A', AreaField::Description, 40, false},
    {'D', AreaField::Acs, 20, false},
    {'E', AreaField::PostAcs, 20, false},
    {'F', AreaField::MciAcs, 20, false},
    {'G', AreaField::SysOpAcs, 20, false},
    {'J', AreaField::Password, 20, true},
    {'N', AreaField::OriginLine, 50, false},
}};

int LineOf(char key) {
  // 'A' is on row 7 and 'P', fifteen letters on, on row 22, the last label row inside the frame.
  return 7 + (key - 'A');
}

void WriteValue(char key, std::string_view text) {
  GotoXY(kValueColumn, LineOf(key));
  SetColours(1, 14);
  WriteData(text);
}
void WriteValue(char key, const BbsText& text) {
  GotoXY(kValueColumn, LineOf(key));
  SetColours(1, 14);
  WriteData(text);
}

void DrawForm(const EditorSession& session, const CompanionRecord& area) {
  CursorHidden();
  DrawStandardFrame("View/Modify One Area", {1, 6, 80, 24}, Shadow::None);
  WritePipedAt(3, 24, "|17|14(\"Q\" Or \"Esc\" Quits, Arrows Scroll)");
  for (size_t i = 0; i < kLabels.size(); ++i) {
    WritePipedAt(2, 7 + int(i), "|03" + std::string(kLabels[i]));
  }
  // The value is written as plain text, so colour codes in the description are taken out first.
  WriteValue('A', StripCodes(area.Description()));
  WriteValue('B', area.FileName());
  WriteValue('C', area.Path());
  WriteValue('D', area.Acs());
  WriteValue('E', area.PostAcs());
  WriteValue('F', area.MciAcs());
  WriteValue('G', area.SysOpAcs());
  WriteValue('H', std::to_string(area.MaxMessages()));
  WriteValue('I', AnonymousName(area.Anonymous()));
  WriteValue('J', area.Password());
  WriteValue('K', FlagSummary(area.BaseFlags()));
  WriteValue('L', AddressText(session, area.AddressIndex()));
  // This line bypasses WriteValue because each of the four numbers is shown in its own colour.
  GotoXY(kValueColumn, LineOf('M'));
  WriteColourNumbers(session.Context.Scheme, area.TextColour(), area.QuoteColour(),
                     area.TearColour(), area.OriginColour());
  WriteValue('N', area.OriginLine());
  WriteValue('O', YesNoText(area.ScanForTwits()));
  WriteValue('P', std::to_string(area.DaysToDelete()));
}

// A number field: the value in decimal to start from, at most 5
// characters; nothing when the text is not a number.
std::optional<uint16_t> EditNumber(char key, int32_t value) {
  std::string typed =
      EditLine(std::to_string(value), 5, kValueColumn, LineOf(key), 1, 15, kFieldFill, false);
  // The whole 32-bit range is accepted here; fitting the number into 16 bits is left to the mask
  // below.
  auto number = ParseInteger(typed, INT32_MIN, INT32_MAX);
  if (!number) return std::nullopt;
  // Larger numbers wrap: 65537 becomes 1 and 99999 becomes 34463. A negative one keeps its bit
  // pattern, so -1 becomes 65535, which the caller for days turns back into -1 with its int16_t
  // cast.
  return uint16_t(uint32_t(*number) & 0xFFFF);  // the low 16 bits
}

void EditText(EditorSession& session, int k, CompanionRecord& area, const TextField& field) {
  std::string typed = EditLine(FieldText(area, field.Field), field.Max, kValueColumn,
                               LineOf(field.Key), 1, 15, kFieldFill, field.Upper);
  SetFieldText(area, field.Field, typed);
  // Written also after Escape, with the content unchanged.
  SaveAreaField(session, k, area, field.Field);
}

// The list keeps the area viewed last as its current area.
void StepBack(ListPosition& list) {
  if (list.Current == list.First) --list.First, --list.Last;
  if (list.Line != 1) --list.Line;
  --list.Current;
}
void StepForward(ListPosition& list) {
  if (list.Current == list.Last) ++list.First, ++list.Last;
  if (list.Line != ListWindow::kLines) ++list.Line;
  ++list.Current;
}

void ArrowKey(EditorSession& session, uint8_t scan, int& n) {
  // The bounds on n also protect the list position, because StepBack and StepForward check no
  // limits themselves. This relies on the list's current area being area n when the form is
  // opened.
  if (scan == ScanCode::kLeft && n > 1) {
    StepBack(session.List);
    --n;
  } else if (scan == ScanCode::kRight && n < session.AreaCount) {
    StepForward(session.List);
    ++n;
  }
  // Drops keys still waiting, so an arrow held down does not go on stepping through areas after it
  // is released.
  DiscardKeys();
}

// Acts on a key of the form; false when the form is to end.
bool Act(EditorSession& session, int& n, CompanionRecord& area, const EditorKey& key) {
  const int k = n - 1;
  // Handled before any letter is compared: the scan codes of Left and Right, 75 and 77, equal 'K'
  // and 'M' and would open those dialogs.
  if (key.Extended) {
    ArrowKey(session, key.Code, n);
    return true;
  }
  for (const TextField& field : kTextFields) {
    if (key.Code == uint8_t(field.Key)) {
      EditText(session, k, area, field);
      return true;
    }
  }
  switch (key.Code) {
    case 'B':
      ChangeFileName(session, k, area);
      break;
    case 'C':
      ChangePath(session, k, area);
      break;
    case 'H':
      // Text that is not a number leaves the old value in the record; the save that follows then
      // writes that old value again.
      if (auto v = EditNumber('H', area.MaxMessages())) area.SetMaxMessages(*v);
      SaveAreaField(session, k, area, AreaField::MaxMessages);
      break;
    case 'P':
      if (auto v = EditNumber('P', area.DaysToDelete())) area.SetDaysToDelete(int16_t(*v));
      SaveAreaField(session, k, area, AreaField::DaysToDelete);
      break;
    case 'I':
      // The dialog changes only the record in memory, so it has to be followed by the save, as in
      // the other dialog cases.
      ChooseAnonymousMode(area);
      SaveAreaField(session, k, area, AreaField::Anonymous);
      break;
    case 'K':
      ToggleAreaFlags(area);
      SaveAreaField(session, k, area, AreaField::BaseFlags);
      break;
    case 'L':
      ChooseNetworkAddress(session, area);
      SaveAreaField(session, k, area, AreaField::Address);
      break;
    case 'M':
      ChooseColours(session.Context.Scheme, area);
      // The form is redrawn as soon as Act returns, so this pause keeps the last colour answer
      // visible for a moment.
      Delay(300);
      SaveAreaField(session, k, area, AreaField::Colours);
      break;
    case 'O':
      ChooseScanForTwits(area);
      SaveAreaField(session, k, area, AreaField::ScanForTwits);
      break;
    case 'Q':
    case KeyCode::kEscape:
      return false;
    // An unknown key changes nothing; the form is just read and drawn again.
    default:
      break;
  }
  return true;
}

}  // namespace

void RunOneAreaForm(EditorSession& session, int n) {
  // Act receives n by reference, so after an arrow key the next pass loads the neighbouring area.
  while (n >= 1 && n <= session.AreaCount) {
    CompanionRecord area = session.Companions.Read(uint32_t(n - 1));
    DrawForm(session, area);
    if (!Act(session, n, area, ReadEditorKey())) return;
  }
}
