// The main menu's prompts that collect what two jobs need: the AREAS.BBS
// file name for the import, and the message fields for the auto-post.
#pragma once

#include "bbsdata/bbs.h"
#include "shell/command_line.h"

// Asks for the AREAS.BBS file name and imports it; an empty answer (Escape
// or an empty Enter) imports nothing.
void RunImportPrompt(Bbs& bbs);
// Asks for the message fields; nothing is checked here, the job reports a
// missing file or area.
AutoPostRequest AskAutoPostRequest();
// The menu entry: the prompts, then the auto-post job.
void RunAutoPostPrompts(Bbs& bbs);
