#pragma once

#include "bbsdata/bbs.h"

// The full-screen menu of a run without parameters: the backdrop, the
// multitasking panel and eight entries under a movable bar. Each entry runs
// its job and comes back to the menu, drawn again with the bar on that
// entry. Returns when the sysop quits (Q or Escape).
void RunMainMenu(Bbs& bbs);
// The menu screen as the loop draws it: backdrop, panel, frame and entries.
void DrawMainMenu(const Bbs& bbs);
