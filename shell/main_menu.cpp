#include "shell/main_menu.h"

#include "console/crt.h"
#include "console/frames.h"
#include "console/pipe_output.h"
#include "shell/backdrop.h"

void RunMainMenu(BbsContext&) {
  ClearScreen();
  ShowBackdrop();
  DrawStandardFrame("Menu Operations", 36, 7, 76, 19, true);
  GotoXY(38, 12);
  WritePiped("|17|14The Menu Is Not Available Yet.");
  GotoXY(38, 14);
  WritePiped("|17|03Press A Key To Exit.");
  SetBackground(0);
  WaitKey();
  DiscardKeys();
}
