// The reports the sysop names a file for (the area listing, the activity
// bulletin) may replace an ordinary text file, but never a file of the BBS
// or of this program, nor anything that is not an ordinary file: a typed
// "RENEGADE.DAT" would otherwise stop every later start of the BBS.
#pragma once

#include <optional>
#include <string_view>

#include "bbsdata/bbs.h"
#include "console/text_file.h"

enum class OutputRun { Menu, Batch };

// Whether the report may be written under fileName. When not, the sysop
// gets a short notice naming the file and the log a line; in a batch run
// the refusal counts as a refused job. Nothing is written either way.
bool MayWriteReport(const Bbs& bbs, std::string_view report, std::string_view fileName,
                    OutputRun run);
// The report's file, made with the same checks made again on the file the
// create opened; nothing, after the same notice, when it was refused. A
// file that cannot be made at all is a run-time error.
std::optional<TextWriter> CreateReportFile(const Bbs& bbs, std::string_view report,
                                           std::string_view fileName, OutputRun run);
// The same for a new activity log name typed on the logging-levels screen:
// lines appended to MBASES.DAT or USERS.DAT would break the BBS.
bool MayUseAsLog(const Bbs& bbs, std::string_view fileName);
