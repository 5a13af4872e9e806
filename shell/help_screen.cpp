/*
 * Paints the help panels from two constant tables and writes the title banner. Each table entry
 * takes one screen row, so the length of a table decides how far down its panel reaches. The help
 * run puts a backdrop behind the panels and removes the key that ended the wait.
 */
#include "shell/help_screen.h"

#include <string>
#include <string_view>

#include "console/crt.h"
#include "console/frames.h"
#include "console/pipe_output.h"
#include "console/version.h"
#include "shell/backdrop.h"

namespace {

struct HelpLine {
  int Column;
  std::string_view Text;
};

// Entry 0 lands on row 8, so these 16 entries reach row 23. The frame's bottom border is row 24,
// which means one more entry would be written over it.
constexpr HelpLine kOptions[] = {
    {3, "|09Options:"},
    {3, "|14/P    |03Search *.MSG Files for Twits"},
    {3, "|14/N    |03Search Netmail (Use with /P)"},
    {3, "|14/R    |03Remove \"TARNBEK.SCN\" Files"},
    {3, "|14/D    |03Delete Msgs By ## Days"},
    {3, "|14/E:## |03Delete Email By ## Days"},
    {3, "|14/W    |03What If: Change No File"},
    {3, "|14/U    |03Undo The Last /D, /E: Run"},
    {3, "|14/U:## |03Undo ## Runs (/P Is Final)"},
    {3, "|14/B=<file.ext> |03Last Echomail Transfer"},
    {3, "|14/A=<file>  |03Auto-Post Text File"},
    {6, "|14/T[E,N,P=<msgarea>]"},
    {9, "|03Msg Type Email/Netmail/Public"},
    {6, "|14/Y=##:##/##.## /T=##:##/##.##"},
    {9, "|03Network Addresses Yours/Theirs"},
    {6, "|14-[T,F]=<first_last> -S=<subject>"},
};

// Where to run it and where to get help: this program's own manual and its
// project.
constexpr std::string_view kInformation[] = {
    "|14Help With Tarnbek",
    "",
    "|11Where To Run The Jobs",
    "|13 In the BBS main directory, the",
    "|13 one that holds RENEGADE.DAT.",
    "",
    "|11The Manual",
    "|13 Run TARNDOC there to read",
    "|13 TARNBEK.DOC; F searches topics.",
    "",
    "|11Problems And Suggestions",
    "|13 Report them on the issue tracker",
    "|13 of the Tarnbek project: what you",
    "|13 ran, the exit level, the log.",
    "",
    "|09 Keep a backup of your message",
    "|09 bases before the first run.",
};

}  // namespace

void ShowHelpScreen() {
  DrawStandardFrame("Command-Line Options", {1, 6, 39, 24}, Shadow::None);
  GotoXY(3, 24);
  WritePiped("|14(Any Key To Continue)");
  // The table texts carry foreground codes only, so the background has to be set before they are
  // written.
  SetBackground(1);
  GotoXY(3, 7);
  WritePiped("|09Syntax: ");
  WritePiped("|09TARNBEK ");
  WritePipedLine("|14[options]");
  int row = 8;
  for (const HelpLine& line : kOptions) {
    GotoXY(line.Column, row++);
    WritePipedLine(line.Text);
  }
  DrawStandardFrame("Information", {40, 6, 80, 24}, Shadow::None);
  SetBackground(1);
  // No syntax line here, so the text starts at row 7; 17 entries end at row 23, again just above
  // the border.
  row = 7;
  for (std::string_view text : kInformation) {
    GotoXY(42, row++);
    WritePiped(text);
  }
  WaitForReader();
}

void RunHelpScreen() {
  ShowBackdrop();
  ShowHelpScreen();
  GotoXY(1, 25);
  DiscardKeys();
}

void ShowBanner() {
  ClearScreen();
  WritePipedLine("|15Tarnbek - v" + std::string(kTarnbekVersion) +
                 " - For Use With Renegade BBS Software.");
  // Set after the title is written, so that the title stays above the window.
  SetWindow(1, 5, 80, 24);
}
