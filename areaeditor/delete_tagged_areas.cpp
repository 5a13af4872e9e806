#include "areaeditor/delete_tagged_areas.h"

#include <optional>
#include <string>
#include <vector>

#include "areaeditor/area_directory_sweep.h"
#include "areaeditor/area_rows.h"
#include "areaeditor/editor_notices.h"
#include "bbsdata/area_table.h"
#include "bbsdata/bbs.h"
#include "console/activity_log.h"
#include "console/crt.h"
#include "console/frames.h"
#include "console/keys.h"
#include "console/pipe_output.h"
#include "console/text_helpers.h"

namespace {

bool AskDeleteFiles() {
  DrawStandardFrame({15, 10, 63, 12});
  WritePipedAt(17, 11, "|17|03Delete All Files And Directories? [Y/n] : ");
  uint8_t key = ReadKeyUpper();  // one key only
  bool yes = key == KeyCode::kEnter || key == 'Y';
  WritePiped(yes ? "|12Yes" : "|12No");
  return yes;
}

// The "Status" window with the first `ticks` of its three boxes ticked.
void DrawStatus(int ticks) {
  DrawStandardFrame("Status", {21, 9, 61, 17});
  WritePipedAt(23, 11, "|09[ ] Making Temp File");
  WritePipedAt(23, 13, "|09[ ] Processing MBASES.DAT");
  WritePipedAt(23, 15, "|09[ ] Comparing...");
  for (int i = 0; i < ticks; ++i) WritePipedAt(24, 11 + 2 * i, "|12\xFE");
}

// The two per-area settings changed in this session live only in
// TARNBEK.DAT until the editor is left; the rebuild takes them back from
// the settings table by file name, so the table must hold them first.
void KeepSessionSettings(EditorSession& session) {
  SaveAreaTable(session.Settings(), session.Companions.ReadAll());
}

// What the areas that stay still use: their base names and directories.
// A tagged area may share either with one of them (an AREAS.BBS import
// can make two areas of one tag), and its files are theirs too.
struct RemainingArea {
  int Number;  // as the editor shows it
  std::string FileName;
  std::string Directory;  // canonical host directory, "" when none
};
std::vector<RemainingArea> RemainingAreas(EditorSession& session, const Bbs& bbs) {
  std::vector<RemainingArea> remaining;
  uint32_t count = session.Areas.Count();
  for (uint32_t k = 0; k < count; ++k) {
    CompanionRecord area = session.Companions.Read(k);
    if (IsTagged(area)) continue;
    std::string dir = area.Path().empty() ? std::string() : bbs.AreaDirectory(area.Path().Bytes());
    remaining.push_back({int(k) + 1, area.FileName().Bytes(), dir});
  }
  return remaining;
}

// Why a tagged area's base files stay, or "" when they may go.
std::string BaseInUse(const std::vector<RemainingArea>& remaining, std::string_view fileName) {
  if (SameBaseName(fileName, kPrivateMailBase)) return "Private Mail";
  for (const RemainingArea& area : remaining) {
    if (SameBaseName(area.FileName, fileName)) return "Used By Area " + std::to_string(area.Number);
  }
  return "";
}

std::string DirectoryInUse(const std::vector<RemainingArea>& remaining, const std::string& dir) {
  if (dir.empty()) return "";
  for (const RemainingArea& area : remaining) {
    if (area.Directory == dir) return "Used By Area " + std::to_string(area.Number);
  }
  return "";
}

// A tagged area's files and directory, each kept with a notice and a log
// line when an area that stays still uses it. Returns whether a notice
// covered the screen.
bool RemoveAreaFiles(const Bbs& bbs, const std::vector<RemainingArea>& remaining,
                     const CompanionRecord& area) {
  bool notice = false;
  const std::string fileName = area.FileName().Bytes();
  if (std::string reason = BaseInUse(remaining, fileName); !reason.empty()) {
    LogEntry('!', "Skipped Files Of " + fileName + " (" + reason + ")");
    KeptBaseNotice(fileName, reason);
    notice = true;
  } else {
    notice |= RemoveMessageBaseFiles(bbs, fileName);
  }
  const std::string path = area.Path().Bytes();
  if (path.empty()) return notice;
  if (std::string reason = DirectoryInUse(remaining, bbs.AreaDirectory(path)); !reason.empty()) {
    LogEntry('!', "Skipped Files In " + path + " (" + reason + ")");
    KeptDirectoryNotice(path, reason);
    return true;
  }
  return SweepAreaDirectory(bbs, path) || notice;
}

// MBASES.DA1 written as an exact copy of MBASES.DAT, and the tagged areas'
// files removed on the way.
void CopyAndRemoveFiles(EditorSession& session, AreaFile& copy, bool deleteFiles) {
  const Bbs& bbs = session.Context;
  const std::vector<RemainingArea> remaining =
      deleteFiles ? RemainingAreas(session, bbs) : std::vector<RemainingArea>{};
  uint32_t count = session.Areas.Count();
  for (uint32_t k = 0; k < count; ++k) {
    CompanionRecord area = session.Companions.Read(k);
    if (IsTagged(area)) {
      LogEntry('!', "Removed " + StripCodes(area.Description()).Bytes());
      if (deleteFiles && RemoveAreaFiles(bbs, remaining, area)) DrawStatus(0);
    }
    copy.Write(k, session.Areas.Read(k));
  }
}

// MBASES.DA1 made as that copy; MBASES.DAT is emptied next, so the copy
// must hold every area first.
AreaFile MakeAreaCopy(EditorSession& session, bool deleteFiles) {
  return session.Context.MakeAreaCopy(session.Areas.Count(), [&](AreaFile& copy) {
    CopyAndRemoveFiles(session, copy, deleteFiles);
  });
}

// Another program may have changed MBASES.DAT since the editor was entered
// (a node removed an area): the tags then point at other areas. Each tagged
// record must still hold the file name and description the editor showed.
bool AreaFileAsShown(EditorSession& session) {
  uint32_t count = session.Areas.Count();
  if (count != uint32_t(session.AreaCount)) return false;
  for (uint32_t k = 0; k < count; ++k) {
    CompanionRecord shown = session.Companions.Read(k);
    if (!IsTagged(shown)) continue;
    AreaRecord area = session.Areas.Read(k);
    if (area.FileName() != shown.FileName() || area.Description() != shown.Description()) {
      return false;
    }
  }
  return true;
}

// MBASES.DAT emptied and refilled from the copy with the untagged areas;
// the copy is then erased.
void RebuildAreaFile(EditorSession& session, AreaFile& copy) {
  session.Areas.Close();
  session.Areas = session.Context.CreateAreas();
  WritePipedAt(24, 11, "|12\xFE");
  uint32_t count = copy.Count();
  for (uint32_t k = 0; k < count; ++k) {
    CompanionRecord area = session.Companions.Read(k);
    AreaRecord record = copy.Read(k);
    if (!IsTagged(area)) session.Areas.Append(record);
  }
  LogEntry('!', "Re-Built MBASES.DAT");
  copy.Close();
  if (session.Context.EraseAreaCopy() != 0) {
    RefusedFileNotice("Erase", kAreaCopyFileName);
    DrawStatus(1);
  }
}

// TARNBEK.DAT built again from the new MBASES.DAT and the settings.
void RebuildCompanionFile(EditorSession& session) {
  session.Companions.Close();
  session.Companions = session.Context.CreateCompanions();
  WritePipedAt(24, 13, "|12\xFE");
  session.Settings().Reload();
  const SettingsRecord& settings = session.Settings().Record();
  uint32_t count = session.Areas.Count();
  for (uint32_t k = 0; k < count; ++k) {
    session.Companions.Write(k, BuildCompanionRecord(session.Areas.Read(k), settings));
  }
  session.AreaCount = int(count);
  LogEntry('!', "Re-Built TARNBEK.DAT");
  WritePipedAt(24, 15, "|12\xFE");
}

}  // namespace

void DeleteTaggedAreas(EditorSession& session) {
  ResetWindow();
  bool deleteFiles = AskDeleteFiles();
  if (!AreaFileAsShown(session)) {
    LogEntry('!', "MBASES.DAT Changed; Nothing Deleted");
    AreaFileChangedNotice();
    SetListWindow();
    return;
  }
  DrawStatus(0);
  KeepSessionSettings(session);
  AreaFile copy = MakeAreaCopy(session, deleteFiles);
  RebuildAreaFile(session, copy);
  RebuildCompanionFile(session);
  SetListWindow();
  Delay(100);
}
