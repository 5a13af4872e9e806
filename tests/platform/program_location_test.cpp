#include "console/platform/program_location.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "console/platform/text_files.h"
#include "support/temp_dir.h"

namespace {

TEST(ProgramLocation, IsTheDirectoryOfThisTestProgram) {
  auto directory = ProgramHostDirectory();
  ASSERT_TRUE(directory.has_value());
  EXPECT_TRUE(std::filesystem::path(*directory).is_absolute());
  EXPECT_TRUE(std::filesystem::is_regular_file(*directory + "/test_platform")) << *directory;
  // Found from the program itself, not from the current directory.
  TempDir dir;
  EXPECT_EQ(ProgramHostDirectory(), directory);
}

TEST(ProgramLocation, InstalledPathsAreTakenFromTheProgramsDirectory) {
  auto directory = ProgramHostDirectory();
  ASSERT_TRUE(directory.has_value());
  std::filesystem::path parent = std::filesystem::path(*directory).parent_path();
  EXPECT_EQ(InstalledHostPath("../share/doc/tarnbek/TARNBEK.DOC"),
            (parent / "share/doc/tarnbek/TARNBEK.DOC").string());
  EXPECT_EQ(InstalledHostPath("./x/../MANUAL.DOC"), *directory + "/MANUAL.DOC");
}

TEST(TextReaderOpenHost, TakesTheHostPathExactly) {
  TempDir dir;
  dir.WriteFile("share/Manual.Doc", "one\r\ntwo\r\n");
  auto reader = TextReader::OpenHost(dir / "share/Manual.Doc");
  ASSERT_TRUE(reader.has_value());
  std::string line;
  ASSERT_TRUE(reader->ReadLine(line));
  EXPECT_EQ(line, "one");
  reader->Close();
  // No case matching and no drive letters: those are for the BBS's paths.
  auto wrongCase = TextReader::OpenHost(dir / "share/MANUAL.DOC");
  EXPECT_FALSE(wrongCase);
  EXPECT_EQ(wrongCase.Error(), 2);
  auto noDirectory = TextReader::OpenHost(dir / "none/Manual.Doc");
  EXPECT_FALSE(noDirectory);
  EXPECT_EQ(noDirectory.Error(), 3);
  auto directory = TextReader::OpenHost(dir / "share");
  EXPECT_FALSE(directory);
  EXPECT_EQ(directory.Error(), 5);
}

}  // namespace
