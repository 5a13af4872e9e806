// Undo (/U, /U:N): the deletions of the last runs of /D and /E: taken back,
// newest first, as long as the BBS has not packed its bases. Each header the
// undo journal names that still holds the same message and is Deleted gets
// Deleted cleared (a whole-header write), and the recipient of private mail
// gets back the waiting-mail count the run lowered; a header that is another
// message now (the base was packed or rewritten) is passed over and counted.
// The runs are then marked undone in the journal, so undoing twice changes
// nothing. The twit filter's removals (/P) are final: it erases files.
#pragma once

#include "bbsdata/bbs.h"

// The caller has drawn the job's window and made its inside (columns 3-79,
// rows 7-23) the output window; `runs` is at least 1.
void UndoLastRuns(Bbs& bbs, int runs);
