/*
 * Checks the small text file that holds one scan mark per directory. Open finds or creates it and
 * reads the number; contents it cannot accept are replaced with 1 at once, so opening may write. A
 * missing directory gives an empty result, while a link or a refused write throws RunTimeError
 * with access denied.
 */
#include "bbsdata/scan_mark.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "console/platform/run_time_error.h"
#include "support/temp_dir.h"

TEST(ScanMark, ContentsAsRead) {
  struct Case {
    std::optional<std::string> content;  // nothing: no file
    int16_t mark;
    std::string after;
  };
  // Leading spaces and a line end are accepted, and the file then stays as it is; a trailing space
  // is not. 99999 exceeds the 16-bit maximum of 32767, so it is replaced like text that is no
  // number.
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
  // The old text must be cut off as well, or 72345 would remain. The file is still open here:
  // Write has to deliver its bytes without waiting for Close.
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

TEST(ScanMark, SymbolicLinkIsNeitherReadNorWritten) {
  for (const char* target : {"OTHER.TXT", "MISSING.TXT"}) {  // a link to a file, to nothing
    TempDir dir;
    dir.WriteFile("OTHER.TXT", "keep");
    dir.MakeDirs("ECHO");
    std::filesystem::create_symlink(dir / target, dir / "ECHO/TARNBEK.SCN");
    try {
      ScanMarkFile::Open("ECHO\\");
      ADD_FAILURE() << "a linked scan mark was opened: " << target;
    } catch (const RunTimeError& error) {
      EXPECT_EQ(error.Number, DosError::kAccessDenied) << target;
      EXPECT_NE(std::string(error.what()).find("ECHO\\TARNBEK.SCN"), std::string::npos);
    }
    EXPECT_EQ(dir.ReadFile("OTHER.TXT"), "keep");
    // Creating a file through the dangling link would have made this one.
    EXPECT_FALSE(std::filesystem::exists(dir / "MISSING.TXT"));
  }
}

TEST(ScanMark, FoundWhateverItsCase) {
  TempDir dir;
  dir.WriteFile("ECHO/tarnbek.scn", "25");
  auto mark = ScanMarkFile::Open("ECHO\\");
  ASSERT_TRUE(mark);
  EXPECT_EQ(mark->Mark(), 25);
  // The rewrite must go to the name found on disk; a file created under the upper-case name would
  // leave two marks.
  mark->Write(26);
  mark->Close();
  EXPECT_EQ(dir.ReadFile("ECHO/tarnbek.scn"), "26");
  EXPECT_FALSE(std::filesystem::exists(dir / "ECHO/TARNBEK.SCN"));
}

// As an ordinary user: a read-only mark is read, and only its rewrite fails.
TEST(ScanMark, ReadOnlyFileIsReadAndItsRewriteIsError5) {
  struct Case {
    std::string content;
    int failsAt;  // 0: the open, 1: the first rewrite
  };
  for (const Case& c : {Case{"  25", 1}, Case{"25x", 0}, Case{"", 0}}) {
    TempDir dir;
    dir.WriteFile("ECHO/TARNBEK.SCN", c.content);
    // The directory stays writable, so the refusal comes from the file's own mode.
    std::filesystem::permissions(dir / "ECHO", std::filesystem::perms(0777));
    std::filesystem::permissions(dir / "ECHO/TARNBEK.SCN", std::filesystem::perms(0444));
    const int result = dir.RunUnprivileged([] {
      // The stage tells how far the run came before the expected error. 10 means a wrong open or
      // mark, 11 a rewrite that succeeded, 12 a wrong error number or a message without the file
      // name. The contents 25x fail at stage 0 because Open itself has to write the 1.
      int stage = 0;
      try {
        auto mark = ScanMarkFile::Open("ECHO\\");
        if (!mark || mark->Mark() != 25) return 10;
        stage = 1;
        mark->Write(26);
        return 11;
      } catch (const RunTimeError& error) {
        const bool named = std::string(error.what()).find("TARNBEK.SCN") != std::string::npos;
        return error.Number == DosError::kAccessDenied && named ? stage : 12;
      }
    });
    EXPECT_EQ(result, c.failsAt) << c.content;
    EXPECT_EQ(dir.ReadFile("ECHO/TARNBEK.SCN"), c.content);
  }
}

// A directory the user cannot write: the fresh mark cannot be created.
TEST(ScanMark, MarkThatCannotBeCreatedIsError5) {
  TempDir dir;
  dir.MakeDirs("ECHO");
  // Mode 0555 lets the directory be searched but takes no new entries.
  std::filesystem::permissions(dir / "ECHO", std::filesystem::perms(0555));
  EXPECT_EQ(dir.RunUnprivileged([] {
    try {
      ScanMarkFile::Open("ECHO\\");
      return 10;
    } catch (const RunTimeError& error) {
      return error.Number;
    }
  }),
            DosError::kAccessDenied);
  EXPECT_FALSE(std::filesystem::exists(dir / "ECHO/TARNBEK.SCN"));
}

TEST(ScanMark, Path) {
  // A backslash is added where the directory lacks one, but not to an empty directory, which would
  // turn the name into a path from the root.
  EXPECT_EQ(ScanMarkPath("C:\\FIDO\\ECHO1\\"), "C:\\FIDO\\ECHO1\\TARNBEK.SCN");
  EXPECT_EQ(ScanMarkPath("C:\\FIDO\\ECHO1"), "C:\\FIDO\\ECHO1\\TARNBEK.SCN");
  EXPECT_EQ(ScanMarkPath(""), "TARNBEK.SCN");
}
