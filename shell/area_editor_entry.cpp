/*
 * Hands the caller's context straight on to RunMessageAreaEditor.
 */
#include "shell/area_editor_entry.h"

#include "areaeditor/editor_entry.h"

void RunAreaEditor(BbsContext& context) {
  RunMessageAreaEditor(context);
}
