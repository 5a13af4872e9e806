/*
 * Checks how the program finds files installed beside it and how a text reader opens a path of the
 * host. The directory is taken from where the running program lies, and relative names are joined
 * to it and normalized. OpenHost then takes such a path as written.
 */
#include "console/platform/program_location.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "console/text_file.h"
#include "support/temp_dir.h"

namespace {

#ifdef _WIN32
constexpr const char* kThisProgram = "test_platform.exe";
#else
// Must match the name the build gives this test program, because the first test looks for that
// file in the directory it is told.
constexpr const char* kThisProgram = "test_platform";
#endif

TEST(ProgramLocation, IsTheDirectoryOfThisTestProgram) {
  auto directory = ProgramHostDirectory();
  ASSERT_TRUE(directory.has_value());
  EXPECT_TRUE(std::filesystem::path(*directory).is_absolute());
  EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(*directory) / kThisProgram))
      << *directory;
  // Found from the program itself, not from the current directory.
  TempDir dir;
  EXPECT_EQ(ProgramHostDirectory(), directory);
}

TEST(ProgramLocation, InstalledPathsAreTakenFromTheProgramsDirectory) {
  auto directory = ProgramHostDirectory();
  ASSERT_TRUE(directory.has_value());
  std::filesystem::path parent = std::filesystem::path(*directory).parent_path();
  // The .. climbs out of the program's directory: for a program in /opt/t/bin the result is
  // /opt/t/share/doc/tarnbek/TARNBEK.DOC, with no .. left in the text.
  EXPECT_EQ(InstalledHostPath("../share/doc/tarnbek/TARNBEK.DOC"),
            (parent / "share/doc/tarnbek/TARNBEK.DOC").lexically_normal().string());
  EXPECT_EQ(InstalledHostPath("./x/../MANUAL.DOC"),
            (std::filesystem::path(*directory) / "MANUAL.DOC").string());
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
#ifndef _WIN32  // Windows itself matches names without case
  auto wrongCase = TextReader::OpenHost(dir / "share/MANUAL.DOC");
  EXPECT_FALSE(wrongCase);
  EXPECT_EQ(wrongCase.Error(), 2);
#endif
  // The DOS error numbers keep the failures apart: 2 for a missing file, 3 for a missing
  // directory, 5 for a directory opened as a file.
  auto noDirectory = TextReader::OpenHost(dir / "none/Manual.Doc");
  EXPECT_FALSE(noDirectory);
  EXPECT_EQ(noDirectory.Error(), 3);
  auto directory = TextReader::OpenHost(dir / "share");
  EXPECT_FALSE(directory);
  EXPECT_EQ(directory.Error(), 5);
}

}  // namespace
