#include "areaeditor/area_file_changes.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "areaeditor/area_fields.h"
#include "areaeditor/editor_keys.h"
#include "areaeditor/editor_notices.h"
#include "bbsdata/area_table.h"
#include "bbsdata/bbs.h"
#include "console/activity_log.h"
#include "console/crt.h"
#include "console/frames.h"
#include "console/keys.h"
#include "console/line_editor.h"
#include "console/pipe_output.h"
#include "console/stop_request.h"
#include "console/text_helpers.h"

namespace {

constexpr uint8_t kFieldFill = 176;

// Keys until one of the answers comes; others are ignored without a sound.
uint8_t AnswerOf(std::string_view answers) {
  for (;;) {
    EditorKey key = ReadEditorKey();
    // Extended keys are passed over because their codes are not characters and could match a
    // letter by chance.
    if (!key.Extended && answers.find(char(key.Code)) != std::string_view::npos) return key.Code;
  }
}

// Who other than area k still uses a base name, as MBASES.DAT holds it
// now: another area ("Area 2" and its description), or the private mail.
struct BaseUser {
  std::string Name;
  std::string Description;
};
std::optional<BaseUser> OtherUserOfBase(EditorSession& session, int k, std::string_view fileName) {
  if (SameBaseName(fileName, kPrivateMailBase)) return BaseUser{"The Private Mail", ""};
  const std::vector<AreaRecord> areas = session.Areas.ReadAll();
  for (size_t i = 0; i < areas.size(); ++i) {
    if (int(i) == k || !SameBaseName(areas[i].FileName().Bytes(), fileName)) continue;
    return BaseUser{"Area " + std::to_string(i + 1), areas[i].Description().Bytes()};
  }
  return std::nullopt;
}

// Rename or Erase of the old files: never while another area still uses
// them, for they are its messages too.
bool MayMoveOldFiles(EditorSession& session, int k, const std::string& oldName) {
  std::optional<BaseUser> other = OtherUserOfBase(session, k, oldName);
  if (!other) return true;
  LogEntry('!', "Kept Files Of " + oldName + " (Used By " + other->Name + ")");
  SharedBaseNotice(oldName, other->Name, other->Description);
  return false;
}

void AskAboutOldFiles(EditorSession& session, int k, const std::string& oldName,
                      const std::string& newName) {
  const Bbs& bbs = session.Context;
  if (!bbs.BaseExists(oldName)) return;
  DrawStandardFrame("Found Files", {3, 9, 76, 11});
  GotoXY(5, 10);
  WritePiped("|17|03Found |14");
  WriteData(oldName);
  WritePiped("|03 Would You Like To Rename, Erase or Leave? [R/e/l] : ");
  switch (AnswerOf("R\rEL")) {
    case 'E':
      WritePiped("|12Erase");
      if (!MayMoveOldFiles(session, k, oldName)) break;
      bbs.EraseBase(oldName, [](const std::string& file) { RefusedFileNotice("Erase", file); });
      break;
    case 'L':
      WritePiped("|12Leave");
      break;
    default:
      WritePiped("|12Rename");
      if (!MayMoveOldFiles(session, k, oldName)) break;
      bbs.RenameBase(oldName, newName,
                     [](const std::string& file) { RefusedFileNotice("Rename", file); });
      break;
  }
}

void SmallNotice(std::string_view title, std::string_view text) {
  DrawStandardFrame(title, {26, 9, 54, 11});
  WritePipedAt(28, 10, text);
  Delay(1000);
}

void OfferDirectory(const Bbs& bbs, const std::string& path) {
  DrawStandardFrame("Message Area Path", {3, 9, 76, 11});
  GotoXY(5, 10);
  WritePiped("|03Create Directory |14");
  WriteData(path);
  WritePiped("|03 Now? [Y/n] : ");
  if (AnswerOf("Y\rN") == 'N') {
    WritePiped("|12No");
    return;
  }
  WritePiped("|12Yes");
  // Success is silent; only the two outcomes below bring up a notice.
  Bbs::MadeDirectory made = bbs.MakeAreaDirectory(path);
  if (made == Bbs::MadeDirectory::Exists) {
    SmallNotice("Nice Try", "|14Directory Already Exists!");
  } else if (made == Bbs::MadeDirectory::Failed) {
    SmallNotice("Problem", "|14Could Not Create Directory!");
  }
}

// Two areas on one base would share its messages, and a later rename or
// erase of one would take the other's files: a name another record of
// MBASES.DAT (or the private mail base) has is refused before anything
// changes. Returns whether it was refused.
bool RefuseNameInUse(EditorSession& session, int k, const std::string& fileName) {
  if (SameBaseName(fileName, kPrivateMailBase)) {
    FileNameInUseNotice(fileName, "The Private Mail", "");
    return true;
  }
  const std::vector<AreaRecord> areas = session.Areas.ReadAll();
  for (size_t i = 0; i < areas.size(); ++i) {
    // The area's own record is skipped, so it can't clash with itself. Both i and k count from 0
    // while the notice counts from 1: a clash at i = 4 is shown as "Area 5:".
    if (int(i) == k || !SameBaseName(areas[i].FileName().Bytes(), fileName)) continue;
    FileNameInUseNotice(fileName, "Area " + std::to_string(i + 1) + ":",
                        areas[i].Description().Bytes());
    return true;
  }
  return false;
}

}  // namespace

void ChangeFileName(EditorSession& session, int k, CompanionRecord& area) {
  const BbsText oldName = area.FileName();
  std::string typed = EditLine(oldName, 8, 30, 8, 1, 15, kFieldFill, true);
  if (typed == oldName) return;
  if (RefuseNameInUse(session, k, typed)) return;
  {
    StopHold hold;  // the settings table and both records, or none of them
    RenameAreaTableEntry(session.Settings(), k, typed);
    area.SetFileName(typed);
    SaveAreaField(session, k, area, AreaField::FileName);
  }
  AskAboutOldFiles(session, k, oldName.Bytes(), area.FileName().Bytes());
}

void ChangePath(EditorSession& session, int k, CompanionRecord& area) {
  const BbsText oldPath = area.Path();
  std::string typed = EditLine(oldPath, 40, 30, 9, 1, 15, kFieldFill, true);
  if (typed == oldPath) return;
  // The cut comes after the backslash is added, so the extra character can't push the text past
  // the field's length.
  area.SetPath(CutText(AddTrailingBackslash(typed), AreaMax::Path));
  SaveAreaField(session, k, area, AreaField::Path);
  // The path is read back from the record, so the directory offered is the one actually stored.
  OfferDirectory(session.Context, area.Path().Bytes());
}
