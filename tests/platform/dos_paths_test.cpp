#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "console/platform/dos_directory.h"
#include "console/platform/dos_files.h"
#include "console/platform/dos_names.h"
#include "console/platform/drive_map.h"
#include "support/temp_dir.h"

namespace {

// Where an open by the DOS path would act on the host: the directory the
// walk reached (as the host names the descriptor it holds), and the last
// component as found there, or as given when there is none.
std::optional<std::string> HostPath(std::string_view dosPath) {
  std::string name;
  auto dir = DosDirectory::OpenParent(dosPath, &name);
  if (!dir) return std::nullopt;
  std::string place = std::filesystem::read_symlink(
                          "/proc/self/fd/" + std::to_string(DirectoryDescriptorForTests(*dir)))
                          .string();
  if (name.empty()) return place;
  return place + "/" + dir->Find(name).value_or(name);
}

std::optional<std::string> ExistingHostPath(std::string_view dosPath) {
  std::string name;
  auto dir = DosDirectory::OpenParent(dosPath, &name);
  if (!dir || (!name.empty() && !dir->Find(name))) return std::nullopt;
  return HostPath(dosPath);
}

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
  for (const Case& c : cases) EXPECT_EQ(DescribeHostPath(c.dos), c.want) << c.dos;
  // A drive that nothing maps says how to map it.
  dir.Enter("srv/RG");
  EXPECT_EQ(DescribeHostPath("D:\\BBS\\DATA\\MBASES.DAT"),
            "D: is not mapped: set TARNBEK_DRIVE_D to the host directory that stands for D:");
  // Inferred from the current directory: the root found is named as such.
  unsetenv("TARNBEK_DRIVE_C");
  ResetDriveMap();
  SetMainDrive('C', "RG");
  EXPECT_EQ(DescribeHostPath("C:\\RG\\DATA\\MBASES.DAT"),
            "tried " + (dir / "srv/RG/DATA/MBASES.DAT") + "; C: = " + (dir / "srv") +
                " (inferred, TARNBEK_DRIVE_C is not set)");
}

// Only the BBS main directory's drive (the letter of DataPath) is found
// without a variable; before the configuration names it, no drive is.
TEST(DosPaths, OnlyTheMainDriveIsInferredAndKept) {
  TempDir dir;
  dir.WriteFile("sys/Rg/MSGS/A.HDR", "x");
  dir.WriteFile("sys/Srv/X/VICTIM.TXT", "keep");
  dir.MakeDirs("sys/Rg/Main");
  dir.Enter("sys/Rg/Main");
  ExpectHostPaths(dir, {{"C:\\RG\\MSGS\\A.HDR", std::nullopt}});
  SetMainDrive('C', "RG");
  ExpectHostPaths(dir, {
                           {"C:\\RG\\MSGS\\A.HDR", "sys/Rg/MSGS/A.HDR"},
                           {"\\RG\\MSGS\\A.HDR", "sys/Rg/MSGS/A.HDR"},
                           // Another letter is never guessed, whatever the tree holds.
                           {"D:\\SRV\\X\\VICTIM.TXT", std::nullopt},
                           {"D:\\RG\\MSGS\\A.HDR", std::nullopt},
                       });
  EXPECT_EQ(EraseFile("D:\\SRV\\X\\VICTIM.TXT"), DosError::kPathNotFound);
  EXPECT_TRUE(FindFiles("D:\\SRV\\X\\*.*", FileAttr::kAnyFile).empty());
  EXPECT_EQ(dir.ReadFile("sys/Srv/X/VICTIM.TXT"), "keep");
  // A nearer RG appears: the root found first stays until the table is reset.
  dir.WriteFile("sys/Rg/Main/rg/msgs/a.hdr", "x");
  ExpectHostPaths(dir, {{"C:\\RG\\MSGS\\A.HDR", "sys/Rg/MSGS/A.HDR"}});
  ResetDriveMap();
  SetMainDrive('C', "RG");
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
  EXPECT_EQ(HostPath("MSGS\\New.Log"), dir / "Msgs/New.Log");
  EXPECT_EQ(ExistingHostPath("MSGS\\New.Log"), std::nullopt);
  EXPECT_EQ(HostPath("NOPE\\New.Log"), std::nullopt);
  EXPECT_EQ(HostPath("MSGS\\OLD.TXT\\New.Log"), std::nullopt);  // a file on the way
  // Nothing is remembered between lookups: a file made now is found now.
  dir.WriteFile("Msgs/new.log", "x");
  EXPECT_EQ(ExistingHostPath("MSGS\\New.Log"), dir / "Msgs/new.log");
  EXPECT_TRUE(DosDirectory::Open("msgs\\"));
  EXPECT_FALSE(DosDirectory::Open("MSGS\\OLD.TXT"));
}

// A link is never followed, neither as the file nor on the way to it, and a
// listing does not show it.
TEST(DosPaths, SymbolicLinksAreNeverFollowed) {
  TempDir dir;
  dir.WriteFile("real.dat", "12345");
  std::filesystem::create_symlink("real.dat", dir / "link.dat");
  for (OpenMode mode : {OpenMode::ReadOnly, OpenMode::ReadWrite, OpenMode::Create,
                        OpenMode::CreateNew, OpenMode::Append}) {
    auto file = DosFile::Open("LINK.DAT", mode);
    EXPECT_FALSE(file) << int(mode);
    EXPECT_TRUE(file.Fault() == FileFault::Link || file.Fault() == FileFault::Denied) << int(mode);
  }
  EXPECT_TRUE(FindFiles("LINK.DAT", FileAttr::kAnyFile).empty());
  EXPECT_EQ(DosDirectory::Open("")->ListNames("*.DAT"), std::vector<std::string>{"real.dat"});
  EXPECT_EQ(EraseFile("LINK.DAT"), DosError::kAccessDenied);
  EXPECT_EQ(dir.ReadFile("real.dat"), "12345");
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.dat"));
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

TEST(DosPaths, TheWalkRefusesEveryLinkOnTheWay) {
  LinkedDrive drive;
  const TempDir& dir = drive.dir;
  struct Case {
    std::string_view dos;
    std::string reached;  // below the temp dir; "" when the walk must fail on a link
  };
  const Case cases[] = {
      {"C:\\BBS\\ECHO", "drive/Bbs/Echo"},
      {"ECHO", "drive/Bbs/Echo"},
      {"..\\..\\..\\BBS\\ECHO", "drive/Bbs/Echo"},
      {"C:\\BBS\\NEAR\\INNER", ""},
      {"C:\\BBS\\NEAR", ""},
      {"C:\\BBS\\FAR\\INNER", ""},
      {"C:\\BBS\\UP", ""},
      {"C:\\BBS\\UP\\DRIVE\\BBS\\ECHO", ""},
  };
  for (const Case& c : cases) {
    auto held = DosDirectory::Open(c.dos);
    if (c.reached.empty()) {
      EXPECT_FALSE(held) << c.dos;
      EXPECT_EQ(held.Fault(), FileFault::Link) << c.dos;
      EXPECT_NE(DescribeHostPath(std::string(c.dos) + "\\1.MSG").find("symbolic link"),
                std::string::npos)
          << c.dos;
      continue;
    }
    ASSERT_TRUE(held) << c.dos;
    EXPECT_EQ(HostPath(std::string(c.dos) + "\\1.MSG"), dir / (c.reached + "/1.MSG")) << c.dos;
  }
  EXPECT_FALSE(DosDirectory::Open("C:\\BBS\\ECHO\\1.MSG"));  // a file
  EXPECT_FALSE(DosDirectory::Open("C:\\BBS\\NONE"));
}

// Names that lead to one file give one identity; a link gives none.
TEST(DosPaths, OneFileOneIdentityWhateverItsName) {
  LinkedDrive drive;
  const TempDir& dir = drive.dir;
  dir.WriteFile("drive/Bbs/Data/Scheme.Dat", "s");
  std::filesystem::create_symlink(dir / "drive/Bbs/Data/Scheme.Dat", dir / "drive/Bbs/Colours.Txt");
  std::filesystem::create_hard_link(dir / "drive/Bbs/Data/Scheme.Dat", dir / "drive/Bbs/Hard.Txt");
  auto identity = [](std::string_view dos) {
    auto file = DosFile::Open(dos, OpenMode::ReadOnly);
    return file ? file->Identity() : FileIdentity{};
  };
  const FileIdentity scheme = identity("DATA\\SCHEME.DAT");
  ASSERT_TRUE(scheme.Known());
  EXPECT_EQ(identity("c:\\bbs\\echo\\..\\data\\scheme.dat"), scheme);
  EXPECT_EQ(identity("HARD.TXT"), scheme);
  EXPECT_FALSE(identity("COLOURS.TXT").Known());
  EXPECT_TRUE(SameDosName("scheme.dat", "SCHEME.DAT"));
  EXPECT_FALSE(SameDosName("SCHEME.DA", "SCHEME.DAT"));
}
