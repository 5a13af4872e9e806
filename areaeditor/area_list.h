// The list screen: the message areas one per line in the 17-line list
// window, the current one highlighted, and the one-key commands that move
// through the list, tag areas and call the single-area editor, the
// tagged-areas form and the deletion of tagged areas.
#pragma once

#include "areaeditor/editor_session.h"

// Runs until Escape, starting from the list position and the first page
// on screen. The caller saves afterwards.
void RunAreaList(EditorSession& session);

// The list position after a key, for the moves that need no screen.
void PageUp(ListPosition& list, int areaCount);
void PageDown(ListPosition& list, int areaCount);
// current = first = 0, last = the smaller of 16 and count - 1, line 1.
void ResetListPosition(ListPosition& list, int areaCount);
