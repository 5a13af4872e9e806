// The logging-levels screen of the main menu: the five log categories and
// the log file name, written through to TWITS.DAT after every key so that
// the next log line already follows them.
#pragma once

#include "bbsdata/bbs.h"

void RunLoggingLevels(Bbs& bbs);
