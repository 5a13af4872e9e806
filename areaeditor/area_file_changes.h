// The two changes of the single-area form that reach beyond the records: a
// new file name may rename or erase the area's message base files, and a
// new path may create the area's directory.
#pragma once

#include "areaeditor/editor_session.h"
#include "bbsdata/companion_record.h"

// Field B of area k (0-based): edits the file name; a new name goes into
// the settings table, both records, and then the "Found Files" question
// for the old .HDR, .DAT and .SCN.
void ChangeFileName(EditorSession& session, int k, CompanionRecord& area);
// Field C: edits the path; a new path gets a trailing backslash, goes into
// both records and the "Create Directory" question follows.
void ChangePath(EditorSession& session, int k, CompanionRecord& area);
