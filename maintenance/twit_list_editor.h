// The twit list editor behind the main menu's "Edit Twit Listing": the ten
// twit name slots of TWITS.DAT as a small menu, each edited in place with
// the line editor and saved at once.
#pragma once

#include "bbsdata/bbs.h"

void RunTwitListEditor(Bbs& bbs);
