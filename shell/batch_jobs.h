// The batch jobs as the dispatcher calls them. Each lives in its own
// directory; this is the one place that names them all.
#pragma once

#include <string>

#include "bbsdata/bbs_context.h"
#include "shell/command_line.h"

void RunTwitFilterJob(BbsContext& context, bool netmail);
void RunScanFileRemovalJob(BbsContext& context);
void RunPrivateMailJob(BbsContext& context, int days);
void RunDeleteOldMessagesJob(BbsContext& context);
void RunAutoPostJob(BbsContext& context, const AutoPostRequest& request);
void RunActivityBulletinJob(BbsContext& context, const std::string& fileName);
