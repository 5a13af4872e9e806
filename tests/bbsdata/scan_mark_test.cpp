#include "bbsdata/scan_mark.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "support/temp_dir.h"

TEST(ScanMark, ContentsAsRead) {
  struct Case {
    std::optional<std::string> content;  // nothing: no file
    int16_t mark;
    std::string after;
  };
  for (const Case& c :
       {Case{"  25", 25, "  25"}, Case{"25", 25, "25"}, Case{"25\r\n", 25, "25\r\n"},
        Case{"25x", 1, "1"}, Case{"", 1, "1"}, Case{std::nullopt, 1, "1"}, Case{"99999", 1, "1"},
        Case{"abc", 1, "1"}, Case{"25 ", 1, "1"}}) {
    TempDir dir;
    dir.MakeDirs("ECHO");
    if (c.content) dir.WriteFile("ECHO/TARNBEK.SCN", *c.content);
    auto mark = ScanMarkFile::Open("ECHO\\");
    ASSERT_TRUE(mark) << c.content.value_or("(none)");
    EXPECT_EQ(mark->Mark(), c.mark) << c.content.value_or("(none)");
    mark->Close();
    EXPECT_EQ(dir.ReadFile("ECHO/TARNBEK.SCN"), c.after) << c.content.value_or("(none)");
  }
}

TEST(ScanMark, WriteOverwritesInPlace) {
  TempDir dir;
  dir.WriteFile("ECHO/TARNBEK.SCN", "12345");
  auto mark = ScanMarkFile::Open("ECHO");  // no trailing backslash
  ASSERT_TRUE(mark);
  EXPECT_EQ(mark->Mark(), 12345);
  mark->Write(7);
  EXPECT_EQ(dir.ReadFile("ECHO/TARNBEK.SCN"), "7");
  mark->Write(1024);
  EXPECT_EQ(dir.ReadFile("ECHO/TARNBEK.SCN"), "1024");
  mark->Write(12);
  mark->Close();
  EXPECT_EQ(dir.ReadFile("ECHO/TARNBEK.SCN"), "12");
}

TEST(ScanMark, MissingDirectoryGivesNothing) {
  TempDir dir;
  EXPECT_FALSE(ScanMarkFile::Open("NOWHERE\\"));
}

TEST(ScanMark, SymbolicLinkIsNeverWritten) {
  TempDir dir;
  dir.WriteFile("OTHER.TXT", "keep");
  dir.MakeDirs("ECHO");
  std::filesystem::create_symlink(dir / "OTHER.TXT", dir / "ECHO/TARNBEK.SCN");
  EXPECT_FALSE(ScanMarkFile::Open("ECHO\\"));
  EXPECT_EQ(dir.ReadFile("OTHER.TXT"), "keep");
}

TEST(ScanMark, Path) {
  EXPECT_EQ(ScanMarkPath("C:\\FIDO\\ECHO1\\"), "C:\\FIDO\\ECHO1\\TARNBEK.SCN");
  EXPECT_EQ(ScanMarkPath("C:\\FIDO\\ECHO1"), "C:\\FIDO\\ECHO1\\TARNBEK.SCN");
  EXPECT_EQ(ScanMarkPath(""), "TARNBEK.SCN");
}
