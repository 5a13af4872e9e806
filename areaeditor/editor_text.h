// Texts of the area editor's screens that several of its windows show the
// same way: the colour numbers in the BBS's own colours, an area's network
// address, "Yes"/"No ". Area fields go out through WriteData as plain text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "areaeditor/editor_session.h"
#include "bbsdata/colour_scheme.h"

// Blanks from the cursor up to the screen column, then the cursor there
// (also when it was already past it).
void BlankTo(int column);

// "Text=" 3 "  Quote=" 1 ... with each number in the attribute the colour
// scheme gives it; the labels in cyan on blue.
void WriteColourNumbers(const ColourScheme& scheme, uint8_t text, uint8_t quote, uint8_t tear,
                        uint8_t origin);
// Address number index of the editor's table as zone:net/node.point; empty
// for a number past the ten.
std::string AddressText(const EditorSession& session, int index);
inline std::string_view YesNoText(uint8_t flag) {
  return flag ? "Yes" : "No ";
}
