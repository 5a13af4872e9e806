/*
 * Collects new settings in a template record, with one mark per field, and copies the marked ones
 * into the tagged areas on request. The form loop redraws everything, reads one key and passes a
 * letter to EditField, which changes the template and its mark in memory only. "P" hands both to
 * ApplyTaggedChanges, which updates TARNBEK.DAT first, then MBASES.DAT from it, then the settings
 * table. The index into kFields ties the parts together: it is also the index into Marks and the
 * distance of the key from 'A'.
 */
#include "areaeditor/tagged_areas_form.h"

#include <optional>
#include <string_view>
#include <vector>

#include "areaeditor/area_fields.h"
#include "areaeditor/editor_keys.h"
#include "areaeditor/editor_text.h"
#include "areaeditor/field_dialogs.h"
#include "bbsdata/area_table.h"
#include "console/activity_log.h"
#include "console/crt.h"
#include "console/frames.h"
#include "console/keys.h"
#include "console/line_editor.h"
#include "console/pipe_output.h"
#include "console/stop_request.h"
#include "console/text_helpers.h"

namespace {

// Labels start in column 2 and the longest, row M, has 24 characters and ends in column 25, so
// values at 30 stay clear of them.
constexpr int kValueColumn = 30;
constexpr uint8_t kFieldFill = 176;

enum class EditHow { Text, Number, Dialog };

// Max and Upper reach the line editor for Text rows only; EditNumber has its own limit of 5
// characters, and the dialogs use neither.
struct FormField {
  char Key;
  std::string_view Label;
  AreaField Field;
  EditHow How;
  int Max;
  bool Upper;
};
// Keys must run from 'A' without a gap and in this order, because the form turns a key into an
// index by subtraction: 'K' gives 10, the origin line.
constexpr std::array<FormField, TaggedAreasChanges::kFields> kFields = {{
    {'A', "A.   ACS Level", AreaField::Acs, EditHow::Text, 20, false},
    {'B', "B.   Post ACS Level", AreaField::PostAcs, EditHow::Text, 20, false},
    {'C', "C.   MCI ACS Level", AreaField::MciAcs, EditHow::Text, 20, false},
    {'D', "D.   SysOp ACS Level", AreaField::SysOpAcs, EditHow::Text, 20, false},
    {'E', "E.   Maximum Messages", AreaField::MaxMessages, EditHow::Number, 5, false},
    {'F', "F.   Anonymous", AreaField::Anonymous, EditHow::Dialog, 0, false},
    {'G', "G.   Password", AreaField::Password, EditHow::Text, 20, true},
    {'H', "H.   Base Flags", AreaField::BaseFlags, EditHow::Dialog, 0, false},
    {'I', "I.   Network Address", AreaField::Address, EditHow::Dialog, 0, false},
    {'J', "J.   Colors", AreaField::Colours, EditHow::Dialog, 0, false},
    {'K', "K.   Origin Line", AreaField::OriginLine, EditHow::Text, 50, false},
    {'L', "L.   Scan For Twits", AreaField::ScanForTwits, EditHow::Dialog, 0, false},
    {'M', "M.   Days To Delete Msgs", AreaField::DaysToDelete, EditHow::Number, 5, false},
}};

int LineOf(const FormField& field) {
  // 'A' lands on row 7 and 'M' on row 19, inside the frame's rows 6 to 24.
  return 7 + (field.Key - 'A');
}

void WriteValue(const EditorSession& session, const FormField& field, const CompanionRecord& t) {
  GotoXY(kValueColumn, LineOf(field));
  SetColours(1, 14);
  switch (field.Field) {
    case AreaField::MaxMessages:
      return WriteText(std::to_string(t.MaxMessages()));
    case AreaField::Anonymous:
      return WriteText(AnonymousName(t.Anonymous()));
    case AreaField::BaseFlags:
      return WriteText(FlagSummary(t.BaseFlags()));
    case AreaField::Address:
      return WriteText(AddressText(session, t.AddressIndex()));
    case AreaField::Colours:
      WriteColourNumbers(session.Context.Scheme, t.TextColour(), t.QuoteColour(), t.TearColour(),
                         t.OriginColour());
      WritePipedLine("");
      // The colour numbers were drawn in the scheme's own attributes. The background is put back
      // because the next row's label and mark set only a foreground.
      return WritePiped("|17");
    case AreaField::ScanForTwits:
      return WritePipedLine("|14" + std::string(YesNoText(t.ScanForTwits())));
    case AreaField::DaysToDelete:
      return WriteText(std::to_string(t.DaysToDelete()));
    default:  // the texts: their pipe codes take effect
      WritePiped("|14");
      WritePipedData(FieldText(t, field.Field));
      return WriteLineEnd();
  }
}

void DrawForm(const EditorSession& session, const TaggedAreasChanges& changes) {
  CursorHidden();
  DrawStandardFrame("Modify Tagged Areas", {1, 6, 80, 24}, Shadow::None);
  WritePipedAt(3, 24, "|17|14(\"Q\" Or \"Esc\" To Quit, \"P\" Processes Changes And Quits)");
  for (const FormField& field : kFields) {
    WritePipedAt(2, LineOf(field), "|03" + std::string(field.Label));
  }
  for (size_t i = 0; i < kFields.size(); ++i) {
    // Column 5 is the middle of the three blanks after the letter and its dot. The mark must
    // follow the label, whose blanks would wipe it out; that same wiping removes a mark that has
    // been taken off.
    if (changes.Marks[i]) WritePipedAt(5, LineOf(kFields[i]), "|12\xFE");
    WriteValue(session, kFields[i], changes.Template);
  }
}

// A number field on its scratch text; the mark flips only on a number.
void EditNumber(const FormField& field, TaggedAreasChanges& changes, size_t i) {
  std::string& text =
      field.Field == AreaField::MaxMessages ? changes.MaxMessagesText : changes.DaysToDeleteText;
  // The typed text is kept even when it is not a number, so the field reopens with it while
  // template and mark stay as they were.
  text = EditLine(text, 5, kValueColumn, LineOf(field), 1, 15, kFieldFill, false);
  auto number = ParseInteger(text, INT32_MIN, INT32_MAX);
  if (!number) return;
  // Only the low 16 bits are kept: 70000 becomes 4464, and -1 becomes 65535, which the cast to
  // int16_t below turns back into -1 for the days.
  uint16_t low = uint16_t(uint32_t(*number) & 0xFFFF);
  if (field.Field == AreaField::MaxMessages) {
    changes.Template.SetMaxMessages(low);
  } else {
    changes.Template.SetDaysToDelete(int16_t(low));
  }
  changes.Marks[i] = !changes.Marks[i];
}

void RunDialog(const EditorSession& session, AreaField field, CompanionRecord& t) {
  switch (field) {
    case AreaField::Anonymous:
      return ChooseAnonymousMode(t);
    case AreaField::BaseFlags:
      return ToggleAreaFlags(t);
    case AreaField::Address:
      return ChooseNetworkAddress(session, t);
    case AreaField::Colours:
      ChooseColours(session.Context.Scheme, t);
      return;
    // Scan For Twits has no case of its own, so a new Dialog row in kFields needs one above or it
    // would open this dialog.
    default:
      return ChooseScanForTwits(t);
  }
}

void EditField(const EditorSession& session, TaggedAreasChanges& changes, size_t i) {
  const FormField& field = kFields[i];
  CompanionRecord& t = changes.Template;
  switch (field.How) {
    case EditHow::Number:
      // Returns past the shared flip below, since EditNumber flips the mark itself.
      return EditNumber(field, changes, i);
    case EditHow::Text:
      // The mark flips after every edit, also one left with Escape.
      SetFieldText(t, field.Field,
                   EditLine(FieldText(t, field.Field), field.Max, kValueColumn, LineOf(field), 1,
                            15, kFieldFill, field.Upper));
      break;
    case EditHow::Dialog:
      RunDialog(session, field.Field, t);
      break;
  }
  // This is a toggle: editing a marked field again unmarks it, though the template keeps the new
  // value.
  changes.Marks[i] = !changes.Marks[i];
  // The colour dialog ends on its fourth key without an Enter; the pause leaves the last choice
  // visible before the form is redrawn.
  if (field.Field == AreaField::Colours) Delay(300);
}

}  // namespace

TaggedAreasChanges FreshChanges() {
  TaggedAreasChanges changes;
  changes.Template.SetScanForTwits(1);
  return changes;
}

void ApplyTaggedChanges(EditorSession& session, const TaggedAreasChanges& changes) {
  DrawStandardFrame({34, 11, 47, 13});
  WritePipedAt(36, 12, "|17|03Working...");
  // All of it, or a stop waits: TARNBEK.DAT, MBASES.DAT and the settings
  // table end in agreement.
  StopHold hold;
  // The first pass clears the tags, so the second needs this list to know which areas to update.
  std::vector<int> changed;
  for (int k = 0; k < session.AreaCount; ++k) {
    CompanionRecord area = session.Companions.Read(uint32_t(k));
    if (IsTagged(area)) {
      for (size_t i = 0; i < kFields.size(); ++i) {
        if (changes.Marks[i]) CopyField(kFields[i].Field, changes.Template, area);
      }
      LogEntry('!', "Updated " + StripCodes(area.Description()).Bytes());
      // Cleared before the write below, so one write stores both the new values and the missing
      // tag. This happens even when no field is marked.
      area.SetTagged(0);
      changed.push_back(k);
    }
    session.Companions.Write(uint32_t(k), area);
  }
  // Only the changed areas are rewritten in MBASES.DAT: an untagged area's
  // record stays exactly as the BBS wrote it.
  for (int k : changed) {
    AreaRecord area = session.Areas.Read(uint32_t(k));
    CompanionRecord companion = session.Companions.Read(uint32_t(k));
    for (size_t i = 0; i < kFields.size(); ++i) {
      if (changes.Marks[i]) CopyField(kFields[i].Field, companion, area);
    }
    // Goes through the session so that Shown matches the file; a later delete of tagged areas
    // compares the two.
    session.WriteArea(k, area);
  }
  // Has to follow the companion writes, as the table is built from what TARNBEK.DAT now holds.
  SaveAreaTable(session.Settings(), session.Companions.ReadAll());
  // Both messages are ten characters long, so this one covers "Working..." completely.
  WritePipedAt(36, 12, "|17|03Finished!!");
  Delay(50);
}

void RunTaggedAreasForm(EditorSession& session) {
  TaggedAreasChanges changes = FreshChanges();
  for (;;) {
    DrawForm(session, changes);
    EditorKey key = ReadEditorKey();
    if (key.Extended) continue;
    if (key.Code == 'P') return ApplyTaggedChanges(session, changes);
    if (key.Code == 'Q' || key.Code == KeyCode::kEscape) return;
    // 'P' and 'Q' lie beyond 'M', so commands and field letters cannot clash; other keys just
    // redraw the form.
    if (key.Code >= 'A' && key.Code <= 'M') EditField(session, changes, size_t(key.Code - 'A'));
  }
}
