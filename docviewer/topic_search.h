// The "Search" window: the manual's 17 topics in a list; Enter shows the
// chosen topic's page, Escape puts back the screen as it was.
#pragma once

#include "docviewer/manual_pager.h"

// Returns with the text area as the output window. Throws InputEnded when
// the keys run out while the window is open.
void SearchTopics(ManualPager& pager);
