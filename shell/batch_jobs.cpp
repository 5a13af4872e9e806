/*
 * Passes each batch job straight on to the code that does it, adding no checks or screen output;
 * only private mail and auto-post convert their arguments.
 */
#include "shell/batch_jobs.h"

#include "maintenance/delete_old_messages.h"
#include "maintenance/private_mail.h"
#include "maintenance/scan_file_removal.h"
#include "maintenance/twit_filter.h"
#include "posting/activity_bulletin.h"
#include "posting/auto_post.h"

void RunTwitFilterJob(BbsContext& context, bool netmail) {
  RunTwitFilter(context, netmail);
}
void RunScanFileRemovalJob(BbsContext& context) {
  RemoveScanFiles(context);
}
void RunPrivateMailJob(BbsContext& context, int days) {
  // The cast narrows to 16 bits, so days must lie within -32768 to 32767 to arrive unchanged.
  CleanUpPrivateMail(context, int16_t(days));
}
void RunDeleteOldMessagesJob(BbsContext& context) {
  DeleteOldMessages(context);
}
void RunAutoPostJob(BbsContext& context, const AutoPostRequest& request) {
  // The braces fill the target by position, so the order must stay; Type crosses between two enums
  // by number, so their values must agree.
  AutoPost(context,
           {request.FileName, PostType(int(request.Type)), request.AreaName, request.ToName,
            request.FromName, request.Subject, request.YourAddress, request.TheirAddress});
}
void RunActivityBulletinJob(BbsContext& context, const std::string& fileName) {
  WriteActivityBulletin(context, fileName);
}
