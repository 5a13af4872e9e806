/*
 * Checks how the manual is located and cut into lines, using real files in a temporary directory.
 * LoadManual takes no path and reads from the current directory, so each test creates its TempDir
 * before loading. FindManual tries that same place first and then the installed path it is given,
 * and its result also feeds ManualNotFoundLine when neither copy opens. Tests that need the two
 * places apart enter a bbs subdirectory and keep the installed copy under prefix.
 */
#include "docviewer/manual_file.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"

TEST(LoadManual, MissingFileGivesNothing) {
  TempDir dir;
  EXPECT_FALSE(LoadManual().has_value());
}

TEST(LoadManual, KeepsTheFirst80CharactersOfEachLine) {
  TempDir dir;
  const std::string long100(100, 'x');
  const std::string coded = "|14" + std::string(90, 'y');
  // The empty fourth line must survive as a line of its own, and the final text counts as a line
  // although no CR LF ends it, which makes five.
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
  // Numbering starts at 1, so the last line kept also tells how many were kept: of 950 lines, 49
  // are dropped.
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
  // A file that exists but is empty gives an empty list, which callers can tell apart from the
  // missing file's empty optional.
  ASSERT_TRUE(lines.has_value());
  EXPECT_TRUE(lines->empty());
}

TEST(FindManual, TheCurrentDirectoryWinsOverTheInstalledCopy) {
  TempDir dir;
  // The two copies differ in text, so the line that comes back shows which one was read.
  dir.WriteFile("prefix/share/doc/tarnbek/TARNBEK.DOC", "installed\r\n");
  const std::string installed = dir / "prefix/share/doc/tarnbek/TARNBEK.DOC";
  dir.WriteFile("bbs/TARNBEK.DOC", "own copy\r\n");
  dir.Enter("bbs");
  FoundManual found = FindManual(installed);
  ASSERT_TRUE(found.Lines.has_value());
  EXPECT_EQ(*found.Lines, std::vector<std::string>{"own copy"});
}

TEST(FindManual, WithoutOneHereTheInstalledCopyIsShown) {
  TempDir dir;
  std::string text;
  for (int i = 1; i <= 950; ++i) text += "Line " + std::to_string(i) + "\r\n";
  dir.WriteFile("prefix/share/doc/tarnbek/TARNBEK.DOC", text);
  // The directory is made without a manual, so the lookup there fails and the installed path is
  // used.
  dir.MakeDirs("bbs");
  dir.Enter("bbs");
  FoundManual found = FindManual(dir / "prefix/share/doc/tarnbek/TARNBEK.DOC");
  ASSERT_TRUE(found.Lines.has_value());
  // The same limits as for the copy in the current directory.
  ASSERT_EQ(found.Lines->size(), kManualLineLimit);
  EXPECT_EQ(found.Lines->back(), "Line 901");
}

TEST(FindManual, ACopyHereThatCannotBeOpenedFallsBackToTheInstalledOne) {
  TempDir dir;
  dir.WriteFile("prefix/TARNBEK.DOC", "installed\r\n");
  dir.MakeDirs("bbs/TARNBEK.DOC");  // a directory: DOS cannot open it
  dir.Enter("bbs");
  FoundManual found = FindManual(dir / "prefix/TARNBEK.DOC");
  ASSERT_TRUE(found.Lines.has_value());
  EXPECT_EQ(*found.Lines, std::vector<std::string>{"installed"});
}

// The manual in a directory, as the host names it: with its own separators
// ("\\" on Windows).
static std::string ManualIn(const std::string& dir) {
  return (std::filesystem::path(dir) / "TARNBEK.DOC").make_preferred().string();
}

TEST(FindManual, WhenNeitherExistsTheMessageNamesBothPlaces) {
  TempDir dir;
  dir.MakeDirs("bbs");
  dir.Enter("bbs");
  const std::string installed = dir / "prefix/share/doc/tarnbek/TARNBEK.DOC";
  FoundManual found = FindManual(installed);
  EXPECT_FALSE(found.Lines.has_value());
  EXPECT_EQ(ManualNotFoundLine(found), "TARNBEK.DOC not found: neither " + ManualIn(dir / "bbs") +
                                           " (the current directory) nor " + installed +
                                           " (installed with the program) could be opened");

  // Without an installed path the message still names the current directory, but explains the
  // absent second place instead of quoting a path.
  FoundManual unknown = FindManual(std::nullopt);
  EXPECT_FALSE(unknown.Lines.has_value());
  EXPECT_EQ(ManualNotFoundLine(unknown),
            "TARNBEK.DOC not found: neither " + ManualIn(dir / "bbs") +
                " (the current directory) nor an installed copy (the program's own directory is "
                "unknown) could be opened");
}

#ifndef _WIN32
// A manual that is a FIFO, a directory or a link to /dev/zero is never read:
// the viewer says at once that it found no manual, naming the file.
TEST(FindManual, AFifoADirectoryOrADeviceIsNoManual) {
  for (int kind = 0; kind < 3; ++kind) {
    // A fresh directory for each kind keeps the name free for the next FIFO, directory or link.
    TempDir dir;
    const std::string manual = dir / "TARNBEK.DOC";
    // Opening a FIFO for reading normally blocks until a writer appears, and none does here.
    if (kind == 0) mkfifo(manual.c_str(), 0666);
    if (kind == 1) std::filesystem::create_directory(manual);
    if (kind == 2) std::filesystem::create_symlink("/dev/zero", manual);
    const auto start = std::chrono::steady_clock::now();
    FoundManual found = FindManual(std::nullopt);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << kind;
    EXPECT_FALSE(found.Lines) << kind;
    EXPECT_NE(ManualNotFoundLine(found).find("TARNBEK.DOC"), std::string::npos) << kind;
    // The installed copy given as a host path: the same rule.
    FoundManual installed = FindManual(manual);
    // The temporary directory is still current, so the local lookup and the given path lead to the
    // same entry, and both have to refuse it.
    EXPECT_FALSE(installed.Lines) << kind;
  }
}
#endif
