// "View/Modify One Area": all sixteen editable settings of one area,
// lettered A to P, one change per key, each written at once to the area's
// companion record and (for the fourteen MBASES.DAT has) its area record.
// The Left and Right arrows step to the previous or next area and keep the
// list position in step.
#pragma once

#include "areaeditor/editor_session.h"

// Area number n (1-based); returns on "Q" or Escape, at once when n is not
// an area.
void RunOneAreaForm(EditorSession& session, int n);
