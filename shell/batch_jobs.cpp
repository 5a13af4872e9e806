#include "shell/batch_jobs.h"

#include <string_view>

#include "console/activity_log.h"
#include "console/pipe_output.h"

namespace {

// A job this build does not have yet says so instead of pretending to run.
void NotAvailable(std::string_view job) {
  WritePipedLine("|12" + std::string(job) + " Is Not Available In This Version.");
  LogEntry('-', std::string(job) + " Is Not Available In This Version.");
}

}  // namespace

void RunTwitFilterJob(BbsContext&, bool) {
  NotAvailable("The Twit Filter");
}
void RunScanFileRemovalJob(BbsContext&) {
  NotAvailable("Scan-File Removal");
}
void RunPrivateMailJob(BbsContext&, int) {
  NotAvailable("Private Mail Clean-Up");
}
void RunDeleteOldMessagesJob(BbsContext&) {
  NotAvailable("Message Deletion");
}
void RunAutoPostJob(BbsContext&, const AutoPostRequest&) {
  NotAvailable("Auto-Post");
}
void RunActivityBulletinJob(BbsContext&, const std::string&) {
  NotAvailable("The Activity Bulletin");
}
