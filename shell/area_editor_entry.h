// The main menu's way into the multiple message area editor.
#pragma once

#include "bbsdata/bbs_context.h"

void RunAreaEditor(BbsContext& context);
