#include "shell/area_editor_entry.h"

#include "console/crt.h"
#include "console/frames.h"
#include "console/pipe_output.h"

// This build has no area editor yet: say so for two seconds, as a missing
// file is reported, instead of pretending to run.
void RunAreaEditor(BbsContext&) {
  DrawFrame(kNoTitle, 10, 14, 11, 66, 13, 9, 0, 1, true);
  WritePipedAt(21, 12, "|15The Area Editor Is Not Available Yet...");
  Delay(2000);
}
