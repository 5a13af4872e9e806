/*
 * Collects the answers for the import and auto-post jobs, then starts the job. The auto-post
 * prompts work down the frame from row 10: each label and field share the cursor's row, and the
 * line end moves on to the next. The message type decides which later questions are asked.
 */
#include "shell/menu_prompts.h"

#include <string>
#include <string_view>

#include "console/crt.h"
#include "console/frames.h"
#include "console/line_editor.h"
#include "console/pipe_output.h"
#include "posting/areas_bbs_import.h"
#include "posting/auto_post.h"

namespace {

// Every prompt field: white on blue, blank fill, starting empty.
std::string AskField(int maxLength, int column, bool upperCase) {
  return EditLine("", maxLength, column, WhereY(), 1, 15, ' ', upperCase);
}

// The label at column 13 of the cursor's row, then the field, then a line end.
std::string AskLine(std::string_view label, int maxLength, int column, bool upperCase) {
  // The column passed in is 13 plus the visible label plus one blank. "To: " shows 4 characters in
  // columns 13-16, so its field starts at 18; colour codes take up no columns.
  WritePipedAt(13, WhereY(), label);
  std::string answer = AskField(maxLength, column, upperCase);
  WriteLineEnd();
  return answer;
}

// Keys typed ahead are dropped first, so they cannot answer the question. The loop ends on E, N or
// P alone; Enter and Escape do nothing, and just the accepted letter is echoed.
MessageType AskMessageType() {
  WritePipedAt(13, WhereY(), "|17|03Type Of Message? [Email,Netmail,Public] : ");
  DiscardKeys();
  for (;;) {
    WaitKey();
    uint8_t key = ReadKeyUpper();
    if (key == 'E' || key == 'N' || key == 'P') {
      WriteChar(key);
      WriteLineEnd();
      return key == 'E'   ? MessageType::Email
             : key == 'N' ? MessageType::Netmail
                          : MessageType::Public;
    }
  }
}

}  // namespace

void RunImportPrompt(Bbs& bbs) {
  InputDialog("Import AREAS.BBS");
  WritePiped("|17|09File Name? : ");
  std::string fileName = EditLine("", 40, 26, 12, 1, 15, ' ', true);
  if (fileName.empty()) return;
  WriteLineEnd();
  ImportAreasBbs(bbs, fileName);
}

AutoPostRequest AskAutoPostRequest() {
  AutoPostRequest request;
  DrawStandardFrame("Automatically Post Text File", {11, 8, 68, 19});
  GotoXY(13, 10);
  request.FileName = AskLine("|03File Name? : ", 40, 27, true);
  request.Type = AskMessageType();
  if (request.Type == MessageType::Public) {
    request.AreaName = AskLine("|17|03Message Area File Name (8 Chars) : ", 8, 49, true);
  } else {
    // Email and Netmail both go to the fixed base name EMAIL, so no area is asked for.
    request.AreaName = "EMAIL";
  }
  request.ToName = AskLine("|17|03To: ", 36, 18, false);
  request.FromName = AskLine("|17|03From: ", 36, 20, false);
  request.Subject = AskLine("|17|03Subject: ", 36, 23, false);
  if (request.Type == MessageType::Netmail) {
    request.YourAddress = AskLine("|17|03Your Network Address  : ", 20, 38, false);
    request.TheirAddress = AskLine("|17|03Their Network Address : ", 20, 38, false);
  }
  return request;
}

void RunAutoPostPrompts(Bbs& bbs) {
  AutoPostRequest request = AskAutoPostRequest();
  AutoPost(bbs, request);
}
