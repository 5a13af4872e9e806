// Deletion by age, the nightly job behind /D: in every message area each
// message older than the area's "Days To Delete Msgs" (from TARNBEK.DAT) is
// marked deleted in its header. One line per area in the "Processing Areas"
// window and in the log ("@"), then the totals box on screen and in the log.
#pragma once

#include "bbsdata/bbs.h"

// The caller has drawn the "Processing Areas" window and made its inside
// (columns 3-79, rows 7-23) the output window.
void DeleteOldMessages(Bbs& bbs);
