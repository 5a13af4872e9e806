// Drawing the area list: the editor frame around it and its rows, one area
// per line of the list window, the tag read from TARNBEK.DAT for every row.
#pragma once

#include "areaeditor/editor_session.h"

// The full-screen "Multiple Message Base Editor" frame with its scroll
// arrows and help hint; then the list window set and cleared.
void DrawEditorFrame();
// Sets the list window (the cursor goes to its top left).
void SetListWindow();

// Area k's row from list column 1 of the cursor's line, on the background
// (3 for the current area, 1 for the others): tag mark, number,
// description, ACS, "Scan For Twits", "Days To Delete Msgs".
void DrawRow(EditorSession& session, int k, int background);
// Areas First to Last from line 1, a line break after each but the last,
// in background 1; the list window cleared first when asked. The cursor
// ends at column 1 of the cursor line.
void RedrawRows(EditorSession& session, bool clearFirst);
// The cursor to list column 1 of a list line.
void PlaceOnLine(int line);
