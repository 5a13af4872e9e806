// Scan-file removal behind /R: deletes TARNBEK.SCN from the message
// directory of every area listed in TARNBEK.DAT, so the next twit filter
// run examines every echomail message again.
#pragma once

#include "bbsdata/bbs.h"

// The caller has drawn the job's frame over columns 17-61, rows 8-21; the
// areas are listed inside it.
void RemoveScanFiles(Bbs& bbs);
