// A file of this program's own that is there but may not be written (a
// TWITS.DAT a first run with sudo left owned by root): what is wrong and what
// the sysop can do, in one line for standard error and the log, instead of a
// run-time error or advice that cannot help.
#pragma once

#include <string>
#include <string_view>

#include "console/platform/write_refusal.h"

// "TWITS.DAT exists but cannot be written: it belongs to root and its
// permissions (rw-r--r--) do not let bbs write it (/srv/bbs/RG/TWITS.DAT);
// give it to bbs, who owns the directory (as root: chown bbs ...)". For a
// file that is not there: "TWITS.DAT cannot be created: ...".
std::string UnwritableFileText(std::string_view name, const WriteRefusal& refusal);

// The same for the file the DOS path names, ending the run as a missing
// required file does (exit level 1): logged under "-" and on standard error.
[[noreturn]] void RefuseUnwritableFile(std::string_view name, std::string_view dosPath);
