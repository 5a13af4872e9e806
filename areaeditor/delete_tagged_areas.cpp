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
#include "console/stop_request.h"
#include "console/test_seam.h"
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

// What the areas that stay still use: their base names and directories.
// A tagged area may share either with one of them (an AREAS.BBS import
// can make two areas of one tag), and its files are theirs too.
struct RemainingArea {
  int Number;  // as the editor shows it
  std::string FileName;
  std::string Directory;  // canonical host directory, "" when none
};
std::vector<RemainingArea> RemainingAreas(const Bbs& bbs, const std::vector<AreaRecord>& areas,
                                          const std::vector<bool>& tagged) {
  std::vector<RemainingArea> remaining;
  for (size_t k = 0; k < areas.size(); ++k) {
    if (tagged[k]) continue;
    const AreaRecord& area = areas[k];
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
                     const AreaRecord& area) {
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

bool SameRecords(const std::vector<AreaRecord>& a, const std::vector<AreaRecord>& b) {
  if (a.size() != b.size()) return false;
  for (size_t k = 0; k < a.size(); ++k) {
    if (a[k].Raw != b[k].Raw) return false;
  }
  return true;
}

// Another node may change MBASES.DAT at any moment (the BBS's own editor
// appends, removes or re-points an area). The delete acts only while the
// file on disk is, record for record and byte for byte, what the editor
// showed: read again before the copy, before each erase and before the
// rebuild.
bool AreaFileAsShown(EditorSession& session) {
  return SameRecords(session.Areas.ReadAll(), session.Shown);
}

// The tags, one per area shown; nothing when TARNBEK.DAT no longer has a
// record for every area.
std::optional<std::vector<bool>> TaggedAreas(EditorSession& session) {
  const std::vector<CompanionRecord> companions = session.Companions.ReadAll();
  if (companions.size() != session.Shown.size()) return std::nullopt;
  std::vector<bool> tagged(companions.size());
  for (size_t k = 0; k < companions.size(); ++k) tagged[k] = IsTagged(companions[k]);
  return tagged;
}

// The tagged areas' files, area by area in file order, each "Removed " in the
// log. False when MBASES.DAT changed on the way: nothing more is erased.
bool RemoveTaggedFiles(EditorSession& session, const std::vector<bool>& tagged, bool deleteFiles) {
  const Bbs& bbs = session.Context;
  const std::vector<RemainingArea> remaining =
      deleteFiles ? RemainingAreas(bbs, session.Shown, tagged) : std::vector<RemainingArea>{};
  for (size_t k = 0; k < tagged.size(); ++k) {
    if (!tagged[k]) continue;
    const AreaRecord& area = session.Shown[k];
    if (deleteFiles && !AreaFileAsShown(session)) return false;
    LogEntry('!', "Removed " + StripCodes(area.Description()).Bytes());
    if (!deleteFiles) continue;
    if (RemoveAreaFiles(bbs, remaining, area)) DrawStatus(0);
    AtTestSeam("between-erases");
  }
  return true;
}

// The delete stopped after the copy was made: MBASES.DAT is as the other
// node left it, so the copy, which holds the old one, must not stay to keep
// the editor and the nightly jobs out.
void StopChangedDelete(EditorSession& session) {
  LogEntry('!', "MBASES.DAT Changed During The Delete; Stopped, MBASES.DAT Left As It Is");
  if (session.Context.EraseAreaCopy() != 0) RefusedFileNotice("Erase", kAreaCopyFileName);
  AreaFileChangedDuringDeleteNotice();
}

// MBASES.DAT rewritten in place with the untagged areas, then the copy
// erased; TARNBEK.DAT rebuilt whole from the new MBASES.DAT and the
// settings, and the settings table by position. No stop comes between: a
// run stopped here finishes the rebuild first.
void Rebuild(EditorSession& session, const std::vector<bool>& tagged) {
  StopHold hold;
  std::vector<AreaRecord> kept;
  for (size_t k = 0; k < tagged.size(); ++k) {
    if (!tagged[k]) kept.push_back(session.Shown[k]);
  }
  session.Areas.Rewrite(kept, uint32_t(session.Shown.size()));
  // An area another node appended in the last moment stayed, behind the
  // others: TARNBEK.DAT is built from MBASES.DAT as it is now.
  kept = session.Areas.ReadAll();
  WritePipedAt(24, 11, "|12\xFE");
  LogEntry('!', "Re-Built MBASES.DAT");
  if (session.Context.EraseAreaCopy() != 0) {
    RefusedFileNotice("Erase", kAreaCopyFileName);
    DrawStatus(1);
  }

  SettingsFile& settings = session.Settings();
  settings.Reload();
  std::vector<CompanionRecord> companions;
  companions.reserve(kept.size());
  for (const AreaRecord& area : kept) {
    companions.push_back(BuildCompanionRecord(area, settings.Record()));
  }
  session.Companions.Close();  // Windows replaces no file this program holds open
  session.Companions = session.Context.RebuildCompanions(companions);
  WritePipedAt(24, 13, "|12\xFE");
  SaveAreaTable(settings, companions);
  session.Shown = std::move(kept);
  session.AreaCount = int(session.Shown.size());
  LogEntry('!', "Re-Built TARNBEK.DAT");
  WritePipedAt(24, 15, "|12\xFE");
}

}  // namespace

void DeleteTaggedAreas(EditorSession& session) {
  ResetWindow();
  const bool deleteFiles = AskDeleteFiles();
  std::optional<std::vector<bool>> tagged = TaggedAreas(session);
  if (!tagged || !AreaFileAsShown(session)) {
    LogEntry('!', "MBASES.DAT Changed; Nothing Deleted");
    AreaFileChangedNotice();
    SetListWindow();
    return;
  }
  DrawStatus(0);
  // The copy first, whole and on the disk, before any file is erased: from
  // here until the rebuild is done it is the complete old MBASES.DAT.
  if (!session.Context.WriteAreaCopy(session.Shown)) {
    LogEntry('!', "MBASES.DA1 Exists; Nothing Deleted");
    AreaCopyInTheWayNotice();
    SetListWindow();
    return;
  }
  AtTestSeam("after-area-copy");
  if (!RemoveTaggedFiles(session, *tagged, deleteFiles) || !AreaFileAsShown(session)) {
    StopChangedDelete(session);
    SetListWindow();
    return;
  }
  Rebuild(session, *tagged);
  SetListWindow();
  Delay(100);
}
