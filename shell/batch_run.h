#pragma once

#include "bbsdata/bbs.h"
#include "shell/command_line.h"

// Runs the wanted batch jobs in their fixed order, each on its own screen:
// twit filter, scan-file removal, private mail, deletion, auto-post, bulletin.
void RunBatchJobs(Bbs& bbs, const CommandLine& switches);
// Dispatches one run: the menu without parameters, the help screen, the
// refusal of a bad parameter, or the batch jobs.
void Dispatch(Bbs& bbs, const std::vector<std::string>& parameters);
