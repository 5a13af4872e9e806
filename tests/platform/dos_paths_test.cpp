/*
 * Checks how DOS paths become host paths. A drive letter is taken from its TARNBEK_DRIVE_ variable
 * or inferred from the current directory, components are matched without regard to case, and the
 * last one may be missing. Each test builds a tree in a TempDir, then compares results with paths
 * below it. An inferred drive root is remembered between lookups, so ResetDriveMap is needed
 * before a changed tree or variable counts, while file names are looked up afresh.
 * PlaceOfDirectory and PlaceOfFile also follow links to the real location.
 */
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
    // A case without a path expects the lookup to fail, so nullopt is passed on and not joined to
    // the temp dir.
    auto want = c.want ? std::optional<std::string>(dir / *c.want) : std::nullopt;
    EXPECT_EQ(HostPath(c.dos), want) << "DOS path: " << c.dos;
  }
}

TEST(DosPaths, DriveMappedByVariable) {
  TempDir dir;
  dir.WriteFile("bbs/Msgs/General.HDR", "x");
  dir.MapDrive('C', "bbs");
  // Surplus ".." steps stop at the drive root: from MSGS, three of them lead to bbs and not above
  // it. An unknown last name keeps its typed case, but an unknown directory gives nullopt.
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
  // C:GENERAL.HDR has no backslash after the colon, so it starts from the current directory on
  // that drive, here bbs/Msgs.
  ExpectHostPaths(dir, {
                           {"GENERAL.HDR", "bbs/Msgs/General.HDR"},
                           {"\\MSGS\\GENERAL.HDR", "bbs/Msgs/General.HDR"},
                           {"..\\..\\..\\MSGS\\GENERAL.HDR", "bbs/Msgs/General.HDR"},
                           {"C:GENERAL.HDR", "bbs/Msgs/General.HDR"},
                       });
}

TEST(DosPaths, DescribesWhereAMissingFileWasLookedFor) {
  TempDir dir;
  dir.MakeDirs("srv/RG/DATA");
  dir.WriteFile("srv/RG/DATA/LOCKED.DAT", "x");
  dir.MapDrive('C', "srv");
  const std::string mapped = "C: = " + (dir / "srv") + " (TARNBEK_DRIVE_C)";
  struct Case {
    std::string_view dos;
    std::string want;
  } cases[] = {
      {"C:\\RG\\DATA\\MBASES.DAT", "tried " + (dir / "srv/RG/DATA/MBASES.DAT") + "; " + mapped},
      {"C:\\RG\\DATA\\LOCKED.DAT", "tried " + (dir / "srv/RG/DATA/LOCKED.DAT") +
                                       " (it exists but cannot be opened); " + mapped},
      {"c:\\rg\\msgs\\general.hdr", "tried " + (dir / "srv/RG/msgs/general.hdr") +
                                        " (no directory " + (dir / "srv/RG/msgs") + "); " + mapped},
  };
  // LOCKED.DAT has no special permissions here. That it exists is enough for the words "cannot be
  // opened", so the description only makes sense after an open has failed. In the third case rg
  // takes the case found on disk, while the missing msgs stays as typed.
  for (const Case& c : cases) EXPECT_EQ(DescribeHostPath(c.dos), c.want) << c.dos;
  // A drive that nothing maps and no directory above the current one explains.
  dir.Enter("srv/RG");
  EXPECT_EQ(DescribeHostPath("D:\\BBS\\DATA\\MBASES.DAT"),
            "D: is not mapped (TARNBEK_DRIVE_D is not set) and no directory at or above " +
                (dir / "srv/RG") + " holds BBS");
  // Inferred from the current directory: the root found is named as such.
  unsetenv("TARNBEK_DRIVE_C");
  // The reset drops the mapping taken from the variable. The search then starts in srv/RG and
  // finds RG in srv, which becomes the root of C:.
  ResetDriveMap();
  EXPECT_EQ(DescribeHostPath("C:\\RG\\DATA\\MBASES.DAT"),
            "tried " + (dir / "srv/RG/DATA/MBASES.DAT") + "; C: = " + (dir / "srv") +
                " (inferred, TARNBEK_DRIVE_C is not set)");
}

TEST(DosPaths, UnmappedDriveInferredFromCurrentDirectoryAndKept) {
  TempDir dir;
  dir.WriteFile("sys/Rg/MSGS/A.HDR", "x");
  dir.MakeDirs("sys/Rg/Main");
  dir.Enter("sys/Rg/Main");
  // The search for RG climbs from sys/Rg/Main to sys, whose entry Rg matches, so sys is the root.
  // Nothing on the way up holds NOWHERE, so D: stays unresolved.
  ExpectHostPaths(dir, {
                           {"C:\\RG\\MSGS\\A.HDR", "sys/Rg/MSGS/A.HDR"},
                           {"\\RG\\MSGS\\A.HDR", "sys/Rg/MSGS/A.HDR"},
                           {"D:\\NOWHERE\\A.HDR", std::nullopt},
                       });
  // A nearer RG appears: the root found first stays until the table is reset.
  dir.WriteFile("sys/Rg/Main/rg/msgs/a.hdr", "x");
  ExpectHostPaths(dir, {{"C:\\RG\\MSGS\\A.HDR", "sys/Rg/MSGS/A.HDR"}});
  ResetDriveMap();
  // Searching again from Main now finds its own rg first, as the nearest directory wins.
  ExpectHostPaths(dir, {{"C:\\RG\\MSGS\\A.HDR", "sys/Rg/Main/rg/msgs/a.hdr"}});
}

TEST(DosPaths, CaseIgnoredButExactCaseWins) {
  TempDir dir;
  dir.WriteFile("Area/general.hdr", "lower");
  // This needs a host file system that tells case apart; otherwise this write would replace the
  // lower-case file. For General.hdr, GENERAL.HDR comes first because capitals have lower byte
  // values.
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
  // HostPath also answers for a file yet to be created, while ExistingHostPath insists that it is
  // there.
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
  // Size and attribute describe the target: real.dat holds 5 bytes, while the link itself would
  // measure 8, the length of its target's name.
  EXPECT_EQ(entries[0].Size, 5u);
}

}  // namespace

namespace {

// A drive C: at "drive" with links inside it, to elsewhere on the drive, off
// the drive, and to the drive root's parent.
struct LinkedDrive {
  LinkedDrive() {
    dir.WriteFile("drive/Bbs/Echo/1.MSG", "m");
    dir.WriteFile("drive/Elsewhere/Inner/2.MSG", "m");
    dir.WriteFile("outside/Inner/3.MSG", "m");
    std::filesystem::create_directory_symlink(dir / "drive/Elsewhere", dir / "drive/Bbs/Near");
    std::filesystem::create_directory_symlink(dir / "outside", dir / "drive/Bbs/Far");
    std::filesystem::create_directory_symlink(dir.Path(), dir / "drive/Bbs/Up");
    dir.MapDrive('C', "drive");
    // Bare names in the tests, such as ECHO, start from this directory.
    dir.Enter("drive/Bbs");
  }
  TempDir dir;
};

}  // namespace

TEST(DosPaths, PlaceOfDirectoryTellsLinksOnTheWay) {
  LinkedDrive drive;
  const TempDir& dir = drive.dir;
  struct Case {
    std::string_view dos;
    std::string real;  // below the temp dir
    bool insideDrive;
    bool linkFree;
  };
  // InsideDrive is judged on the real location, after links are followed, and LinkFree on the way
  // there. UP\DRIVE\BBS\ECHO leaves the drive through a link and comes back, so it is inside but
  // not link-free. NEAR never leaves the drive, yet is not link-free either.
  const Case cases[] = {
      {"C:\\BBS\\ECHO", "drive/Bbs/Echo", true, true},
      {"ECHO", "drive/Bbs/Echo", true, true},
      {"C:\\BBS\\NEAR\\INNER", "drive/Elsewhere/Inner", true, false},
      {"C:\\BBS\\NEAR", "drive/Elsewhere", true, false},
      {"C:\\BBS\\FAR\\INNER", "outside/Inner", false, false},
      {"C:\\BBS\\UP", "", false, false},
      {"C:\\BBS\\UP\\OUTSIDE\\INNER", "outside/Inner", false, false},
      {"C:\\BBS\\UP\\DRIVE\\BBS\\ECHO", "drive/Bbs/Echo", true, false},
      {"..\\..\\..\\BBS\\ECHO", "drive/Bbs/Echo", true, true},
  };
  for (const Case& c : cases) {
    std::optional<DirectoryPlace> place = PlaceOfDirectory(c.dos);
    ASSERT_TRUE(place) << c.dos;
    EXPECT_EQ(place->Real, c.real.empty() ? dir.Path() : dir / c.real) << c.dos;
    EXPECT_EQ(place->InsideDrive, c.insideDrive) << c.dos;
    EXPECT_EQ(place->LinkFree, c.linkFree) << c.dos;
  }
  EXPECT_FALSE(PlaceOfDirectory("C:\\BBS\\ECHO\\1.MSG"));  // a file
  EXPECT_FALSE(PlaceOfDirectory("C:\\BBS\\NONE"));
}

TEST(DosPaths, PlaceOfFileSeesThroughCaseDotsAndLinks) {
  LinkedDrive drive;
  const TempDir& dir = drive.dir;
  dir.WriteFile("drive/Bbs/Data/Scheme.Dat", "s");
  std::filesystem::create_symlink(dir / "drive/Bbs/Data/Scheme.Dat", dir / "drive/Bbs/Colours.Txt");
  // Gone.Dat is never created, so this link leads nowhere.
  std::filesystem::create_symlink(dir / "drive/Bbs/Gone.Dat", dir / "drive/Bbs/Dangling.Txt");
  const std::string data = dir / "drive/Bbs/Data";
  struct Case {
    std::string_view dos;
    std::string directory;
    std::string name;
    bool exists, regular;
  };
  // A link to a file gives the target's directory and name, so COLOURS.TXT and DATA\SCHEME.DAT
  // come out as one place. In NEAR\..\DATA the ".." cancels NEAR before any link is followed;
  // going through the link first would end in drive, which has no Data. The dangling link keeps
  // its own place and counts as existing, but not as a regular file.
  const Case cases[] = {
      {"DATA\\SCHEME.DAT", data, "Scheme.Dat", true, true},
      {"c:\\bbs\\echo\\..\\data\\scheme.dat", data, "Scheme.Dat", true, true},
      {"COLOURS.TXT", data, "Scheme.Dat", true, true},
      {"DATA\\USERS.DAT", data, "USERS.DAT", false, false},
      {"NEAR\\..\\DATA\\NEW.TXT", data, "NEW.TXT", false, false},
      {"DANGLING.TXT", dir / "drive/Bbs", "DANGLING.TXT", true, false},
      {"ECHO", dir / "drive/Bbs", "Echo", true, false},
  };
  for (const Case& c : cases) {
    std::optional<FilePlace> place = PlaceOfFile(c.dos);
    ASSERT_TRUE(place) << c.dos;
    EXPECT_EQ(place->Directory, c.directory) << c.dos;
    // Compared without case, so the test does not fix which spelling Name carries.
    EXPECT_TRUE(SameDosName(place->Name, c.name)) << c.dos << ": " << place->Name;
    EXPECT_EQ(place->Exists, c.exists) << c.dos;
    EXPECT_EQ(place->RegularFile, c.regular) << c.dos;
  }
  // A missing file still has a place, but a missing directory leaves none to report.
  EXPECT_FALSE(PlaceOfFile("NONE\\FILE.TXT"));
  EXPECT_TRUE(SameDosName("scheme.dat", "SCHEME.DAT"));
  // A name that is only the start of the other does not match.
  EXPECT_FALSE(SameDosName("SCHEME.DA", "SCHEME.DAT"));
}
