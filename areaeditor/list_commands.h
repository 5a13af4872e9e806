// The list screen's tag commands and its help box. Every tag change is
// written to the area's companion record in TARNBEK.DAT at once.
#pragma once

#include "areaeditor/editor_session.h"

enum class SetTags { All, None, Invert };  // "+", "-", "*"

// Area number n (1-based) tagged when it was not, untagged when it was;
// a number outside the areas does nothing.
void ToggleTag(EditorSession& session, int n);
void SetAllTags(EditorSession& session, SetTags how);
bool AnyAreaTagged(EditorSession& session);

// "Multiple Area Tagging": asks for the first and last area number and
// toggles every tag between them. A text that is not a number, or a range
// outside the areas, changes nothing.
void TagRange(EditorSession& session);
// "Available Commands", until a key is pressed (the key stays waiting;
// headless: no wait).
void ShowListHelp();
// "Nothing Was Tagged!" for a second.
void NothingTaggedNotice();
