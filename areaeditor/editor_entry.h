// The multiple message area editor, menu entry "2": the consistency check
// that rebuilds TARNBEK.DAT from MBASES.DAT and the settings table, the
// editing on the list screen, and the save that clears the tags and writes
// the per-area settings back to TWITS.DAT in area order.
#pragma once

#include <optional>
#include <vector>

#include "areaeditor/editor_session.h"
#include "bbsdata/bbs.h"

// Runs the whole editor and returns to the menu. MBASES.DAT missing ends
// the program; more areas than the editor holds (1024), a TARNBEK.DAT that
// may not be written and a MBASES.DA1 left behind are refused with a notice
// before any file is written.
void RunMessageAreaEditor(Bbs& bbs);

// The consistency check, with the progress bar: every area's companion
// record built afresh from MBASES.DAT as read (`areas`) and the settings
// table, TARNBEK.DAT replaced whole by them, and the table then written by
// position, as the save on leaving would. Nothing, after a notice, when
// TARNBEK.DAT may not be written.
std::optional<CompanionFile> CompareAreaFiles(Bbs& bbs, const std::vector<AreaRecord>& areas);
// Blocks of the 50-cell bar while area i (0-based) of count is copied:
// the percentage done, halved; a single area fills the bar at once.
int ProgressBlocks(int i, int count);
// The save on leaving: every tag cleared, the settings table rewritten by
// position from TARNBEK.DAT.
void SaveStoredData(EditorSession& session);
