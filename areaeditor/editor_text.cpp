/*
 * Small screen helpers shared by the editor's windows: padding a line with blanks, writing a
 * record's four colour numbers, and turning an address index into text.
 */
#include "areaeditor/editor_text.h"

#include "console/crt.h"
#include "console/pipe_output.h"
#include "console/text_helpers.h"

void BlankTo(int column) {
  // The starting row is kept because a blank written at the screen edge can move the cursor down;
  // the loop then stops and GotoXY returns to this row.
  int row = WhereY();
  while (WhereY() == row && WhereX() < column) WriteChar(' ');
  GotoXY(column, row);
}

namespace {
void WriteColourNumber(const ColourScheme& scheme, std::string_view label, uint8_t number) {
  WritePiped(label);
  // This attribute stays set after the number, which is why each label passed in begins with its
  // own colour codes.
  SetTextAttr(scheme.Attr(number));
  WriteText(std::to_string(number));
}
}  // namespace

void WriteColourNumbers(const ColourScheme& scheme, uint8_t text, uint8_t quote, uint8_t tear,
                        uint8_t origin) {
  WriteColourNumber(scheme, "|17|03Text=", text);
  WriteColourNumber(scheme, "|17|03  Quote=", quote);
  WriteColourNumber(scheme, "|17|03  Tear=", tear);
  WriteColourNumber(scheme, "|17|03  Origin=", origin);
}

std::string AddressText(const EditorSession& session, int index) {
  const NetAddress* address = session.Address(index);
  return address ? FormatAddress(*address) : std::string();
}
