#include "docviewer/manual_file.h"

#include <gtest/gtest.h>

#include <string>

#include "support/temp_dir.h"

TEST(LoadManual, MissingFileGivesNothing) {
  TempDir dir;
  EXPECT_FALSE(LoadManual().has_value());
}

TEST(LoadManual, KeepsTheFirst80CharactersOfEachLine) {
  TempDir dir;
  const std::string long100(100, 'x');
  const std::string coded = "|14" + std::string(90, 'y');
  dir.WriteFile("TARNBEK.DOC", "short\r\n" + long100 + "\r\n" + coded + "\r\n\r\nlast");
  auto lines = LoadManual();
  ASSERT_TRUE(lines.has_value());
  ASSERT_EQ(lines->size(), 5u);
  EXPECT_EQ((*lines)[0], "short");
  EXPECT_EQ((*lines)[1], std::string(80, 'x'));
  // Pipe codes count toward the 80 characters kept.
  EXPECT_EQ((*lines)[2], "|14" + std::string(77, 'y'));
  EXPECT_EQ((*lines)[3], "");
  EXPECT_EQ((*lines)[4], "last");
}

TEST(LoadManual, FindsTheNameWhateverItsCaseAndKeeps901Lines) {
  TempDir dir;
  std::string text;
  for (int i = 1; i <= 950; ++i) text += "Line " + std::to_string(i) + "\r\n";
  dir.WriteFile("tarnbek.doc", text);
  auto lines = LoadManual();
  ASSERT_TRUE(lines.has_value());
  ASSERT_EQ(lines->size(), kManualLineLimit);
  EXPECT_EQ(lines->back(), "Line 901");
}

TEST(LoadManual, EmptyFileHasNoLines) {
  TempDir dir;
  dir.WriteFile("TARNBEK.DOC", "");
  auto lines = LoadManual();
  ASSERT_TRUE(lines.has_value());
  EXPECT_TRUE(lines->empty());
}
