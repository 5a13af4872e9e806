/*
 * Lists the manual's topics in a framed window and lets the user pick one. The screen bytes are
 * saved before anything is drawn, then a key loop moves one highlighted bar over the list. Enter
 * hands the chosen topic's start line to the pager, Escape copies the saved bytes back, and both
 * ways out reselect the text area.
 */
#include "docviewer/topic_search.h"

#include <algorithm>
#include <string>

#include "console/crt.h"
#include "console/frames.h"
#include "console/keys.h"
#include "console/pipe_output.h"
#include "console/platform/keyboard.h"
#include "console/platform/platform.h"
#include "docviewer/manual_topics.h"

namespace {

constexpr int kLeft = 26, kTop = 4, kRight = 54, kBottom = 22;
constexpr int kTitleColumn = 28, kBarColumn = 27, kBarEnd = 53;
constexpr uint8_t kHighlighted = 0x31, kPlain = 0x13;
constexpr int kTopicCount = int(kManualTopics.size());

// Topics are numbered from 1 and listed from row 5 on.
void DrawBar(int topic, bool highlighted) {
  // The leading blank puts the title at column 28, where the plain list has it; padding to 27
  // cells (53 - 27 + 1) colours the whole inside width.
  std::string bar = " " + std::string(kManualTopics[size_t(topic - 1)].Title);
  bar.resize(size_t(kBarEnd) - size_t(kBarColumn) + 1, ' ');
  SetTextAttr(highlighted ? kHighlighted : kPlain);
  GotoXY(kBarColumn, topic + kTop);
  WriteText(bar);
}

void DrawSearchWindow() {
  ResetWindow();
  DrawStandardFrame("Search", {kLeft, kTop, kRight, kBottom});
  WritePipedAt(kTitleColumn, kBottom, "|14Escape To Exit");
  for (int topic = 1; topic <= kTopicCount; ++topic) {
    WritePipedAt(kTitleColumn, topic + kTop, "|03" + std::string(kManualTopics[topic - 1].Title));
  }
}

int Wrapped(int topic) {
  // With 17 topics, 0 becomes 17 and 18 becomes 1.
  return topic < 1 ? kTopicCount : topic > kTopicCount ? 1 : topic;
}

}  // namespace

void SearchTopics(ManualPager& pager) {
  // The screen as it was, so that Escape can give it back unchanged.
  auto bytes = ThePlatform().Video().Bytes();
  const std::vector<uint8_t> saved(bytes.begin(), bytes.end());
  DrawSearchWindow();
  int topic = 1;
  DrawBar(topic, true);
  for (;;) {
    uint8_t key = ReadKeyUpper();
    // A zero byte announces an extended key, whose scan code must be read too, or the next pass
    // would take it for a character.
    if (key == 0) {
      uint8_t scan = ReadKey();
      if (scan != ScanCode::kUp && scan != ScanCode::kDown) continue;
      DrawBar(topic, false);
      topic = Wrapped(scan == ScanCode::kUp ? topic - 1 : topic + 1);
      DrawBar(topic, true);
    } else if (key == KeyCode::kEnter) {
      pager.ShowPage(kManualTopics[size_t(topic - 1)].StartLine - 1);
      break;
    } else if (key == KeyCode::kEscape) {
      std::copy(saved.begin(), saved.end(), bytes.begin());
      break;
    }
  }
  ManualPager::SelectTextArea();
}
