#pragma once

#include "bbsdata/bbs_context.h"

// The full-screen menu of a run without parameters; returns when the sysop
// quits.
void RunMainMenu(BbsContext& context);
