/*
 * Carries out the list screen's tagging commands and shows its help box and a short notice. Tags
 * live only in the companion file: each change reads a record, alters its tag and writes the whole
 * record back, and the question whether anything is tagged is answered from the file too. Area
 * numbers typed by the user count from 1, record numbers from 0. The list itself is not redrawn
 * here.
 */
#include "areaeditor/list_commands.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "console/crt.h"
#include "console/frames.h"
#include "console/line_editor.h"
#include "console/pipe_output.h"
#include "console/text_helpers.h"

namespace {

struct HelpLine {
  std::string_view Description;
  std::string_view Key;
};
// The blanks between the parentheses are the space for the key, which is written over them
// afterwards. A key must not be longer than its gap: "Space" fills five blanks, "Esc" three.
constexpr std::array<HelpLine, 7> kHelpLines = {{
    {"|03( ) Toggle A Group Of Message Bases", "|11T"},
    {"|03(     ) Toggle Single Message Base", "|11Space"},
    {"|03(     ) Tag/Untag/Toggle All Bases", "|11+/-/*"},
    {"|03( ) Delete Tagged Message Bases", "|11D"},
    {"|03( ) Make Changes To Tagged Bases", "|11M"},
    {"|03( ) View/Edit A Single Base", "|11V"},
    {"|03(   ) Quit", "|11Esc"},
}};

constexpr uint8_t kFieldFill = 176;

// One area number typed at the cursor; nothing when it is not a number.
std::optional<int32_t> AskAreaNumber(std::string_view start) {
  std::string typed = EditLine(start, 5, WhereX(), WhereY(), 1, 15, kFieldFill, false);
  return ParseInteger(typed, INT32_MIN, INT32_MAX);
}

}  // namespace

void ToggleTag(EditorSession& session, int n) {
  // The number is checked before the subtraction, since 0 would otherwise turn into a huge
  // unsigned record number.
  if (n < 1 || n > session.AreaCount) return;
  CompanionRecord area = session.Companions.Read(uint32_t(n - 1));
  area.SetTagged(area.Tagged() == 1 ? 0 : 1);
  session.Companions.Write(uint32_t(n - 1), area);
}

void SetAllTags(EditorSession& session, SetTags how) {
  for (int k = 0; k < session.AreaCount; ++k) {
    CompanionRecord area = session.Companions.Read(uint32_t(k));
    switch (how) {
      case SetTags::All:
        area.SetTagged(1);
        break;
      case SetTags::None:
        area.SetTagged(0);
        break;
      case SetTags::Invert:
        area.SetTagged(area.Tagged() == 0 ? 1 : 0);
        break;
    }
    session.Companions.Write(uint32_t(k), area);
  }
}

bool AnyAreaTagged(EditorSession& session) {
  // Reads the companion file afresh, so tags set a moment ago are seen; the row cache holds none.
  for (const CompanionRecord& area : session.Companions.ReadAll()) {
    if (IsTagged(area)) return true;
  }
  return false;
}

void TagRange(EditorSession& session) {
  DrawStandardFrame("Multiple Area Tagging", {15, 9, 63, 12});
  GotoXY(17, 10);
  WritePiped("|17|03Please Enter Base to Start Tagging : ");
  std::optional<int32_t> start = AskAreaNumber("1");
  // A first answer that is not a number ends the dialog before the second question is asked.
  if (!start) return;
  GotoXY(17, 11);
  WritePiped("|17|03Please Enter Base to End Tagging   : ");
  std::optional<int32_t> end = AskAreaNumber(std::to_string(session.AreaCount));
  WritePiped("|17|03");
  if (!end) return;
  // Both ends must be existing areas and in rising order. With 10 areas, 3 to 5 passes, while 5 to
  // 3 or 8 to 11 changes nothing, not even the areas that do exist.
  if (*start < 1 || *start > session.AreaCount || *end < 1 || *end > session.AreaCount ||
      *end < *start) {
    return;
  }
  // Each tag is flipped, not set: if only area 4 was tagged, the range 3 to 5 leaves 3 and 5
  // tagged and 4 untagged.
  for (int32_t n = *start; n <= *end; ++n) ToggleTag(session, int(n));
}

void ShowListHelp() {
  CursorHidden();
  DrawStandardFrame("Available Commands", {18, 9, 60, 17});
  WritePipedAt(20, 17, "|17|14(Any Key To Quit)");
  for (size_t i = 0; i < kHelpLines.size(); ++i) {
    WritePipedAt(20, 10 + int(i), kHelpLines[i].Description);
    // Column 21 is just inside the opening parenthesis that the description put in column 20.
    GotoXY(21, 10 + int(i));
    WritePipedLine(kHelpLines[i].Key);
  }
  WaitForReader();
}

void NothingTaggedNotice() {
  DrawStandardFrame({29, 9, 51, 11});
  WritePipedAt(31, 10, "|17|14Nothing Was Tagged!");
  Delay(1000);
}
