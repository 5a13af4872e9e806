/*
 * Builds an editor session step by step, so that a test can run one screen without the editor's
 * own entry, and reads back what a run left in the log and on the screen. A session must be open
 * before the list is run, since the list works on the stored one.
 */
#include "editor_fixture.h"
#include "bbsdata/bbs_files.h"

#include <sstream>

std::vector<std::string> AreaEditorTest::LogLines() const {
  std::vector<std::string> lines;
  std::istringstream in(bbs.Log());
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> AreaEditorTest::LogTexts() const {
  std::vector<std::string> texts;
  for (const std::string& line : LogLines()) {
    // Lines that start with "-" are dropped, and so is a "!" line with nothing after its 11
    // characters of prefix.
    if (line.size() > 11 && line[0] == '!') texts.push_back(line.substr(11));
  }
  return texts;
}

EditorSession& AreaEditorTest::OpenSession() {
  auto areas = context.OpenAreas();
  EXPECT_TRUE(areas.has_value());
  // The records are read here because the file itself moves into the session below.
  std::vector<AreaRecord> shown = areas->ReadAll();
  std::optional<CompanionFile> companions = CompareAreaFiles(context, shown);
  EXPECT_TRUE(companions.has_value());
  session.emplace(context, std::move(*areas), std::move(*companions), std::move(shown));
  for (int i = 0; i < 10; ++i) session->Addresses[size_t(i)] = context.Config.Address(i);
  DrawEditorFrame();
  session->Rows.Rebuild(session->Companions);
  ResetListPosition(session->List, session->AreaCount);
  RedrawRows(*session, false);
  return *session;
}

void AreaEditorTest::RunList(std::string_view keys) {
  Keys().Push(keys);
  Esc();
  RunAreaList(*session);
}

std::string AreaEditorTest::RowNumber(int line) const {
  std::string text = ScreenText(ListWindow::Row(line), 3, 7);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

bool AreaEditorTest::Highlighted(int line) const {
  // Bits 4 to 6 are the background; 0x30 is cyan, whatever the text colour.
  return (ScreenAttr(3, ListWindow::Row(line)) & 0x70) == 0x30;
}
