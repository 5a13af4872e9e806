// The editor's delete command: every tagged area leaves MBASES.DAT at once,
// its files and directory too when the sysop agrees, and TARNBEK.DAT is
// rebuilt to match record for record.
//
// MBASES.DAT is rewritten through MBASES.DA1, a complete copy made before
// MBASES.DAT is emptied and deleted only after MBASES.DAT is whole again,
// so a failure at any step leaves the old list of areas on the disk.
#pragma once

#include "areaeditor/editor_session.h"

// Runs with the editor's screen showing; afterwards the text window is the
// list window and the session's area count is the new one.
void DeleteTaggedAreas(EditorSession& session);
