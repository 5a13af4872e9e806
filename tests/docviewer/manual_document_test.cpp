// Guards doc/TARNBEK.DOC against drifting from the viewer: TARNDOC finds each
// topic only by its line number, keeps 80 characters of a line and expects
// DOS line ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "docviewer/manual_file.h"
#include "docviewer/manual_topics.h"

namespace {

std::string ManualBytes() {
  // CTest names the source tree; a test program run by hand uses the one it
  // was built from.
  const char* source = std::getenv("TARN_SOURCE_DIR");
  if (!source) source = TARN_BUILT_FROM;
  std::ifstream file(std::string(source) + "/doc/TARNBEK.DOC", std::ios::binary | std::ios::ate);
  std::string bytes(static_cast<size_t>(std::max<std::streamoff>(file.tellg(), 0)), '\0');
  file.seekg(0);
  file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

// The lines without their CR LF; a line without one is reported.
std::vector<std::string> SplitDosLines(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < bytes.size()) {
    size_t end = bytes.find("\r\n", at);
    if (end == std::string::npos) {
      ADD_FAILURE() << "line " << lines.size() + 1 << " has no CR LF";
      end = bytes.size();
    }
    lines.push_back(bytes.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

// The line as TARNDOC shows it: pipe codes removed, blanks trimmed.
std::string Shown(const std::string& line) {
  std::string text;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '|') {
      i += 2;
      continue;
    }
    text += line[i];
  }
  size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

class ManualDocument : public ::testing::Test {
 protected:
  void SetUp() override {
    bytes_ = ManualBytes();
    ASSERT_FALSE(bytes_.empty()) << "doc/TARNBEK.DOC is missing or empty";
    lines_ = SplitDosLines(bytes_);
  }
  std::string bytes_;
  std::vector<std::string> lines_;
};

}  // namespace

TEST_F(ManualDocument, EveryTopicStartsOnItsLineWithItsHeading) {
  for (const ManualTopic& topic : kManualTopics) {
    ASSERT_LE(size_t(topic.StartLine), lines_.size()) << topic.Title;
    EXPECT_EQ(Shown(lines_[size_t(topic.StartLine - 1)]), topic.Title)
        << "line " << topic.StartLine;
  }
}

TEST_F(ManualDocument, LinesAreDosLinesOfAtMost80Characters) {
  EXPECT_LE(lines_.size(), kManualLineLimit);
  for (size_t i = 0; i < lines_.size(); ++i) {
    EXPECT_LE(lines_[i].size(), kManualWidth) << "line " << i + 1;
    EXPECT_EQ(lines_[i].find_first_of("\r\n\x1A"), std::string::npos) << "line " << i + 1;
  }
}

TEST_F(ManualDocument, BarsOnlyStartColourCodes) {
  for (size_t i = 0; i < lines_.size(); ++i) {
    const std::string& line = lines_[i];
    for (size_t at = line.find('|'); at != std::string::npos; at = line.find('|', at + 1)) {
      bool code = at + 2 < line.size() && std::isdigit(uint8_t(line[at + 1])) &&
                  std::isdigit(uint8_t(line[at + 2]));
      EXPECT_TRUE(code) << "line " << i + 1 << " column " << at + 1;
    }
  }
}

TEST(ManualTopics, TitlesFitTheSearchWindowAndLinesAscend) {
  int previous = 0;
  for (const ManualTopic& topic : kManualTopics) {
    EXPECT_LE(topic.Title.size(), 25u) << topic.Title;
    EXPECT_GT(topic.StartLine, previous) << topic.Title;
    previous = topic.StartLine;
  }
  EXPECT_EQ(kManualTopics[15].Title, "Contacting Quenbrook(tm)");
}
