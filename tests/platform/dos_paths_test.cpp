#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "console/platform/dos_files.h"
#include "console/platform/drive_map.h"
#include "support/temp_dir.h"

namespace {

struct PathCase {
  std::string_view dos;
  std::optional<std::string> want;  // the host path below the temp dir
};

void ExpectHostPaths(const TempDir& dir, std::initializer_list<PathCase> cases) {
  for (const PathCase& c : cases) {
    auto want = c.want ? std::optional<std::string>(dir / *c.want) : std::nullopt;
    EXPECT_EQ(HostPath(c.dos), want) << "DOS path: " << c.dos;
  }
}

TEST(DosPaths, DriveMappedByVariable) {
  TempDir dir;
  dir.WriteFile("bbs/Msgs/General.HDR", "x");
  dir.MapDrive('C', "bbs");
  ExpectHostPaths(dir, {
                           {"C:\\MSGS\\GENERAL.HDR", "bbs/Msgs/General.HDR"},
                           {"c:/msgs/general.hdr", "bbs/Msgs/General.HDR"},
                           {"C:\\MSGS\\", "bbs/Msgs"},
                           {"C:\\MSGS\\.\\..\\..\\..\\MSGS\\GENERAL.HDR", "bbs/Msgs/General.HDR"},
                           {"C:\\MSGS\\NewFile.Dat", "bbs/Msgs/NewFile.Dat"},
                           {"C:\\NOPE\\GENERAL.HDR", std::nullopt},
                       });
  // From inside the drive, relative and rooted names work and ".." stops at
  // the drive's root.
  dir.Enter("bbs/Msgs");
  ExpectHostPaths(dir, {
                           {"GENERAL.HDR", "bbs/Msgs/General.HDR"},
                           {"\\MSGS\\GENERAL.HDR", "bbs/Msgs/General.HDR"},
                           {"..\\..\\..\\MSGS\\GENERAL.HDR", "bbs/Msgs/General.HDR"},
                           {"C:GENERAL.HDR", "bbs/Msgs/General.HDR"},
                       });
}

TEST(DosPaths, UnmappedDriveInferredFromCurrentDirectoryAndKept) {
  TempDir dir;
  dir.WriteFile("sys/Rg/MSGS/A.HDR", "x");
  dir.MakeDirs("sys/Rg/Main");
  dir.Enter("sys/Rg/Main");
  ExpectHostPaths(dir, {
                           {"C:\\RG\\MSGS\\A.HDR", "sys/Rg/MSGS/A.HDR"},
                           {"\\RG\\MSGS\\A.HDR", "sys/Rg/MSGS/A.HDR"},
                           {"D:\\NOWHERE\\A.HDR", std::nullopt},
                       });
  // A nearer RG appears: the root found first stays until the table is reset.
  dir.WriteFile("sys/Rg/Main/rg/msgs/a.hdr", "x");
  ExpectHostPaths(dir, {{"C:\\RG\\MSGS\\A.HDR", "sys/Rg/MSGS/A.HDR"}});
  ResetDriveMap();
  ExpectHostPaths(dir, {{"C:\\RG\\MSGS\\A.HDR", "sys/Rg/Main/rg/msgs/a.hdr"}});
}

TEST(DosPaths, CaseIgnoredButExactCaseWins) {
  TempDir dir;
  dir.WriteFile("Area/general.hdr", "lower");
  dir.WriteFile("Area/GENERAL.HDR", "upper");
  dir.WriteFile("Area/Twits.Dat", "x");
  ExpectHostPaths(dir, {
                           {"AREA\\general.hdr", "Area/general.hdr"},
                           {"area\\GENERAL.HDR", "Area/GENERAL.HDR"},
                           // Neither spelling exact: the byte-wise first, every time.
                           {"Area\\General.hdr", "Area/GENERAL.HDR"},
                           {"AREA\\TWITS.DAT", "Area/Twits.Dat"},
                       });
}

TEST(DosPaths, MissingLastComponentKeepsCaseMissingDirectoryFails) {
  TempDir dir;
  dir.WriteFile("Msgs/Old.Txt", "x");
  EXPECT_EQ(HostPath("MSGS\\New.Log"), dir / "Msgs/New.Log");
  EXPECT_EQ(ExistingHostPath("MSGS\\New.Log"), std::nullopt);
  EXPECT_EQ(HostPath("NOPE\\New.Log"), std::nullopt);
  EXPECT_EQ(HostPath("MSGS\\OLD.TXT\\New.Log"), std::nullopt);  // a file on the way
  // Nothing is remembered between lookups: a file made now is found now.
  dir.WriteFile("Msgs/new.log", "x");
  EXPECT_EQ(ExistingHostPath("MSGS\\New.Log"), dir / "Msgs/new.log");
  EXPECT_TRUE(IsDirectory("msgs\\"));
  EXPECT_FALSE(IsDirectory("MSGS\\OLD.TXT"));
}

TEST(DosPaths, SymbolicLinksAreFollowedAndCanBeTold) {
  TempDir dir;
  dir.WriteFile("real.dat", "12345");
  std::filesystem::create_symlink("real.dat", dir / "link.dat");
  EXPECT_TRUE(IsSymbolicLink("LINK.DAT"));
  EXPECT_FALSE(IsSymbolicLink("REAL.DAT"));
  EXPECT_FALSE(IsSymbolicLink("NONE.DAT"));
  auto entries = FindFiles("LINK.DAT", 0);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].Attr, FileAttr::kArchive);
  EXPECT_EQ(entries[0].Size, 5u);
}

}  // namespace
