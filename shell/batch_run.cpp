#include "shell/batch_run.h"

#include "bbsdata/area_copy.h"
#include "bbsdata/bbs.h"
#include "console/crt.h"
#include "console/frames.h"
#include "console/job_refusal.h"
#include "console/pipe_output.h"
#include "console/program_exit.h"
#include "console/report.h"
#include "console/text_file.h"
#include "console/text_helpers.h"
#include "console/what_if_run.h"
#include "maintenance/delete_old_messages.h"
#include "maintenance/private_mail.h"
#include "maintenance/scan_file_removal.h"
#include "maintenance/twit_filter.h"
#include "maintenance/undo_last_runs.h"
#include "posting/activity_bulletin.h"
#include "posting/auto_post.h"
#include "shell/backdrop.h"
#include "shell/help_screen.h"
#include "shell/main_menu.h"

namespace {

// Backdrop and a full-width frame: "Processing Areas" of the mail jobs, or
// the undo's.
void ProcessingAreasScreen(std::string_view title = "Processing Areas") {
  ClearScreen();
  ShowBackdrop();
  DrawStandardFrame(title, {1, 6, 80, 24}, Shadow::None);
  SetWindow(3, 7, 79, 23);
}

// The jobs after the one whose number was refused, for its log line.
std::string SkippedJobs(const CommandLine& c, bool fromTwitFilter) {
  std::string skipped;
  for (auto [wanted, name] : {std::pair{fromTwitFilter && c.TwitFilter, "/P"},
                              {fromTwitFilter && c.ScanFileRemoval, "/R"},
                              {fromTwitFilter && c.PrivateMail, "/E:"},
                              {c.Delete, "/D"},
                              {c.Post, "/A="},
                              {c.Bulletin, "/B="}}) {
    if (wanted) skipped += std::string(skipped.empty() ? " - skipped " : " ") + name;
  }
  return skipped;
}

// /U first, so that "/U /D" takes back last night before deleting with the
// corrected limits. A count that is no number stops the later jobs, as a
// bad /E: does: the command line was not what the sysop meant. False then.
bool RunUndo(Bbs& bbs, const CommandLine& c) {
  ReportTitle(c.UndoRuns == "1" ? std::string("Undo (/U)") : "Undo (/U:" + c.UndoRuns + ")");
  ProcessingAreasScreen("Undoing Deleted Messages");
  auto runs = ParseInteger(c.UndoRuns);
  if (!runs || *runs < 0) {
    WritePipedLine("|07Invalid Number Of Runs To Undo...");
    RefuseJob('-', "Invalid Number Of Runs To Undo /U:" + c.UndoRuns + SkippedJobs(c, true));
    return false;
  }
  if (*runs >= 1) UndoLastRuns(bbs, int(*runs));
  Delay(1500);
  ResetWindow();
  WritePiped("|16");
  ClearScreen();
  return true;
}

// The two refusals of the command line end the run before (or instead of)
// the later jobs; the refusal makes its exit level 2.
[[noreturn]] void RefuseParameter(const std::string& parameter) {
  ShowBanner();
  WriteLineEnd();
  WritePiped("|03The Parameter ");
  WritePiped("|14" + parameter);
  WritePipedLine("|03 is *NOT* a valid Parameter.");
  CursorNormal();
  RefuseJob('-', "The Parameter " + parameter + " is *NOT* a valid Parameter.");
  throw ProgramExit{0};
}

[[noreturn]] void RefuseIncompletePost(const CommandLine& c) {
  ShowBanner();
  WriteLineEnd();
  WritePipedLine("|03Not Enough Parameters Specified For Function To Operate.");
  CursorNormal();
  RefuseJob('-', "Not Enough Parameters Specified For Function To Operate: /A=" +
                     c.PostRequest.FileName + " has " + MissingPostSwitch(c));
  throw ProgramExit{0};
}

// The jobs that read MBASES.DAT. While MBASES.DA1 is left from a delete of
// tagged areas that was cut short, MBASES.DAT may be missing areas: the
// deletion would skip their messages, the bulletin miscount them, and a
// post rewrite the cut file. So none of the run's jobs starts, as the
// editor does not.
void RefuseCutAreaFile(const Bbs& bbs, const CommandLine& c) {
  bool readsAreas = c.TwitFilter || c.Delete || c.Post || c.Bulletin;
  if (!readsAreas || !bbs.AreaCopyLeftOver()) return;
  RefuseRun('-', AreaCopyAdvice(DescribeAreaCopy(bbs)) + " No Job Was Run.");
}

// A request the auto-post would end without a word: no file to post, or a
// public message without its area.
std::string MissingPostName(const AutoPostRequest& post) {
  if (post.FileName.empty()) return "no file name after /A=";
  if (post.AreaName.empty()) return "no area file name after /TP=";
  return {};
}

// What-if run: the text a job would have written, read back from the
// changes kept in memory, so the sysop sees the file as it would be.
void ShowWouldWrite(const std::string& fileName) {
  auto text = TextReader::Open(fileName);
  if (!text) return;
  ClearScreen();
  ShowBackdrop();
  DrawStandardFrame("Would Write " + fileName, {1, 6, 80, 24}, Shadow::None);
  SetWindow(2, 7, 79, 23);
  SetColours(1, 15);
  std::string line;
  while (text->ReadLine(line)) {
    WriteData(line.substr(0, 78));
    WriteLineEnd();
  }
  text->Close();
  ResetWindow();
  GotoXY(1, 25);
  Delay(2000);
}

void RunTwitFilterJob(Bbs& bbs, bool netmailOnly) {
  ReportTitle(netmailOnly ? "Twit Filter (/P /N)" : "Twit Filter (/P)");
  ClearScreen();
  ShowBackdrop();
  RunTwitFilter(bbs, netmailOnly);
  Delay(1500);
  ResetWindow();
  WritePiped("|16");
  ClearScreen();
}

void RunScanMarkRemovalJob(Bbs& bbs) {
  ReportTitle("Scan Mark Removal (/R)");
  ClearScreen();
  ShowBackdrop();
  DrawStandardFrame("Removing \"TARNBEK.SCN\" Files", {17, 8, 61, 21});
  RemoveScanFiles(bbs);
  DrawStandardFrame({32, 11, 45, 13});
  GotoXY(34, 12);
  WritePiped("  Done...");
  GotoXY(1, 25);
}

// False when the days are no number: the run ends there, and the jobs
// after it are told as skipped.
bool RunPrivateMailJob(Bbs& bbs, const CommandLine& c) {
  ReportTitle("Private Mail Clean-Up (/E:" + c.PrivateMailDays + ")");
  ProcessingAreasScreen();
  auto days = ParseInteger(c.PrivateMailDays);
  if (!days) {
    WritePipedLine("|07Invalid Days To Remove Parameter...");
    RefuseJob('-',
              "Invalid Days To Remove Parameter /E:" + c.PrivateMailDays + SkippedJobs(c, false));
    return false;
  }
  if (*days >= 1) {
    CleanUpPrivateMail(bbs, int16_t(*days));
    WriteLineEnd();
  } else {
    ReportLine("Private Mail: Not Processed (" + std::to_string(*days) +
               " Days Keeps Every Message)");
  }
  return true;
}

void RunAutoPostJob(Bbs& bbs, const CommandLine& c) {
  ReportTitle("Auto-Post (/A=" + c.PostRequest.FileName + ")");
  ShowBanner();
  WriteLineEnd();
  WritePipedLine("|03Processing File...");
  if (AutoPostIncomplete(c)) RefuseIncompletePost(c);
  if (std::string missing = MissingPostName(c.PostRequest); !missing.empty()) {
    RefuseJob('%', "Auto-Post Refused - " + missing);
  } else {
    AutoPost(bbs, c.PostRequest);
  }
  WritePipedLine("|03Done.");
}

void RunBulletinJob(Bbs& bbs, const std::string& bulletinFile) {
  ReportTitle("Activity Bulletin (/B=" + bulletinFile + ")");
  ClearScreen();
  ShowBackdrop();
  DrawStandardFrame("Generating Activity Bulletin", {17, 8, 61, 21});
  SetWindow(18, 9, 60, 20);
  WriteActivityBulletin(bbs, bulletinFile);
  ResetWindow();
  if (WhatIfRun()) ShowWouldWrite(bulletinFile);
}

}  // namespace

void RunBatchJobs(Bbs& bbs, const CommandLine& c) {
  RefuseCutAreaFile(bbs, c);
  if (!c.Undo && !c.TwitFilter && !c.ScanFileRemoval && !c.PrivateMail && !c.Delete && !c.Post &&
      !c.Bulletin) {
    ReportLine(c.Netmail ? "No Job To Run: /N Searches Netmail Only With /P" : "No Job To Run");
  }
  if (c.Undo && !RunUndo(bbs, c)) return;
  if (c.TwitFilter) RunTwitFilterJob(bbs, c.Netmail);
  if (c.ScanFileRemoval) RunScanMarkRemovalJob(bbs);
  // The deletion jobs' log lines are figures: each job tells them in its
  // own labelled lines, and names the headers it marks.
  const LogLinesTold deletionFigures('@');
  if (c.PrivateMail && !RunPrivateMailJob(bbs, c)) return;
  if (c.Delete) {
    ReportTitle("Old Message Deletion (/D)");
    if (!c.PrivateMail) ProcessingAreasScreen();
    DeleteOldMessages(bbs);
  }
  if (c.Post) RunAutoPostJob(bbs, c);
  if (c.Bulletin) RunBulletinJob(bbs, c.BulletinFile);
}

void Dispatch(Bbs& bbs, const std::vector<std::string>& parameters) {
  ParsedCommandLine parsed = ParseCommandLine(parameters);
  switch (parsed.Action) {
    case CommandLineAction::Menu:
      RunMainMenu(bbs);
      WritePiped("|16|07");
      ClearScreen();
      return;
    case CommandLineAction::Help:
      ShowBackdrop();
      ShowHelpScreen();
      GotoXY(1, 25);
      DiscardKeys();
      return;
    case CommandLineAction::InvalidParameter:
      RefuseParameter(parsed.InvalidParameter);
    case CommandLineAction::Jobs:
      RunBatchJobs(bbs, parsed.Switches);
      return;
  }
}
