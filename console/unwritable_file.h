// A file of this program's own that is there but may not be written (a
// TWITS.DAT a first run with sudo left owned by root): what is wrong and what
// the sysop can do, instead of a run-time error or advice that cannot help.
#pragma once

#include <string>
#include <string_view>

#include "console/model/write_refusal.h"

// Why the file the DOS path names may not be written, as the host tells it
// (console/platform/write_refusal.h).
WriteRefusal DescribeWriteRefusal(std::string_view dosPath);

// "TWITS.DAT exists but cannot be written: it belongs to root and its
// permissions (rw-r--r--) do not let bbs write it (/srv/bbs/RG/TWITS.DAT)";
// for a file that is not there, "TWITS.DAT cannot be created: ...".
std::string UnwritableFileProblem(std::string_view name, const WriteRefusal& refusal);
// The problem and what to do, in one line for standard error: "...; give it
// to bbs, who owns the directory (as root: chown bbs /srv/bbs/RG/TWITS.DAT)".
std::string UnwritableFileText(std::string_view name, const WriteRefusal& refusal);
// The problem and what to do as two log lines under the category (a log line
// holds 255 characters, and host paths are long).
void LogUnwritableFile(char category, std::string_view name, const WriteRefusal& refusal);

// The file the DOS path names refused: logged under "-", on standard error,
// and the run ends as a missing required file ends it (exit level 1).
[[noreturn]] void RefuseUnwritableFile(std::string_view name, std::string_view dosPath);
