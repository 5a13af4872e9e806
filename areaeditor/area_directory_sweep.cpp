/*
 * Passes a deleted area's base files or directory to Bbs for erasing and shows a notice for each
 * refused file; a true result tells the caller that its screen was drawn over.
 */
#include "areaeditor/area_directory_sweep.h"

#include <string>

#include "areaeditor/editor_notices.h"
#include "bbsdata/bbs.h"

namespace {

bool ShowRefused(const std::vector<std::string>& refused) {
  for (const std::string& name : refused) RefusedFileNotice("Erase", name);
  return !refused.empty();
}

}  // namespace

bool RemoveMessageBaseFiles(const Bbs& bbs, std::string_view fileName) {
  return ShowRefused(bbs.RemoveBaseFiles(fileName));
}

bool SweepAreaDirectory(const Bbs& bbs, std::string_view path) {
  SweepResult result = bbs.SweepAreaDirectory(path);
  // A kept directory gets this one notice; its refused files are not listed.
  if (!result.KeptReason.empty()) {
    KeptDirectoryNotice(path, result.KeptReason);
    return true;
  }
  return ShowRefused(result.Refused);
}
