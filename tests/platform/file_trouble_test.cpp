// Why a file could not be used, as an ordinary user meets it on a board
// whose files belong to root: each case with the words a message gives.
#include "console/platform/file_trouble.h"

#include <gmock/gmock.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

constexpr uid_t kNobody = 65534;

struct TroubleCase {
  const char* what;
  std::string dos;
  FileUse use;
  std::string reason;  // the reason as a message gives it
  std::string tried;   // what the host path text holds ("" none)
};

TEST(FileTrouble, EachReasonAsAnOrdinaryUserMeetsIt) {
  TempDir dir;
  dir.MapDrive('C', "srv");
  dir.MakeDirs("srv/RG/DATA");
  dir.WriteFile("srv/RG/DATA/USERS.DAT", "root's, private");
  chmod((dir / "srv/RG/DATA/USERS.DAT").c_str(), 0600);
  dir.WriteFile("srv/RG/DATA/MBASES.DAT", "the user's own, read-only");
  ASSERT_EQ(chown((dir / "srv/RG/DATA/MBASES.DAT").c_str(), kNobody, kNobody), 0);
  chmod((dir / "srv/RG/DATA/MBASES.DAT").c_str(), 0444);
  dir.MakeDirs("srv/RG/NEWS.TXT");
  mkfifo((dir / "srv/RG/PIPE.TXT").c_str(), 0666);
  fs::create_symlink(dir / "srv/RG/GONE", dir / "srv/RG/LINK.TXT");
  dir.WriteFile("srv/RG/OPEN.TXT", "anyone's");
  chmod((dir / "srv/RG/OPEN.TXT").c_str(), 0666);
  const std::string root = dir / "srv/RG";
  const std::string mapped = "; C: = " + (dir / "srv") + " (TARNBEK_DRIVE_C)";
  const std::vector<TroubleCase> cases = {
      {"not found", "C:\\RG\\DATA\\STRING.DAT", FileUse::Read, "not found",
       "tried " + root + "/DATA/STRING.DAT" + mapped},
      {"no directory", "C:\\RG\\MSGS\\GENERAL.HDR", FileUse::Write, "not found",
       "tried " + root + "/MSGS/GENERAL.HDR (no directory " + root + "/MSGS)" + mapped},
      {"permission", "C:\\RG\\DATA\\USERS.DAT", FileUse::Read,
       "permission denied: it belongs to root (rw-------) and this run is nobody",
       "tried " + root + "/DATA/USERS.DAT" + mapped},
      {"read-only", "C:\\RG\\DATA\\MBASES.DAT", FileUse::Write, "read-only",
       "tried " + root + "/DATA/MBASES.DAT" + mapped},
      {"a directory", "C:\\RG\\NEWS.TXT", FileUse::Read, "not an ordinary file (a directory)",
       "tried " + root + "/NEWS.TXT" + mapped},
      {"a FIFO", "C:\\RG\\PIPE.TXT", FileUse::Read, "not an ordinary file (a FIFO)", ""},
      {"a link to nowhere", "C:\\RG\\LINK.TXT", FileUse::Read,
       "not found (a symbolic link to nowhere)", ""},
      {"no name", "", FileUse::Read, "no file name given", ""},
      {"no name after the directory", "C:\\RG\\", FileUse::Create, "no file name given", ""},
      {"a new file in root's directory", "C:\\RG\\BULL.TXT", FileUse::Create,
       "permission denied: its directory belongs to root (rwxr-xr-x) and this run is nobody",
       "tried " + root + "/BULL.TXT" + mapped},
      {"an erase in root's directory", "C:\\RG\\OPEN.TXT", FileUse::Erase,
       "permission denied: its directory belongs to root (rwxr-xr-x) and this run is nobody", ""},
  };
  // The child writes what it found; the parent compares.
  dir.MakeDirs("out");
  chmod((dir / "out").c_str(), 0777);
  const std::string results = dir / "out/results";
  ASSERT_EQ(dir.RunUnprivileged([&] {
    std::ofstream out(results);
    for (const TroubleCase& c : cases) {
      const FileTrouble trouble = DescribeFileTrouble(c.dos, 5, c.use);
      out << trouble.Reason << "\n" << trouble.Tried << "\n";
    }
    return out ? 0 : 1;
  }),
            0);
  std::ifstream in(results);
  for (const TroubleCase& c : cases) {
    std::string reason, tried;
    std::getline(in, reason);
    std::getline(in, tried);
    EXPECT_EQ(reason, c.reason) << c.what;
    if (!c.tried.empty()) {
      EXPECT_EQ(tried, c.tried) << c.what;
    }
    if (c.dos.empty()) {
      EXPECT_EQ(tried, "") << c.what;
    }
  }
}

// When the host shows nothing wrong (the file was there and open to this
// run a moment later), the DOS error is what there is to say.
TEST(FileTrouble, NothingWrongToSeeFallsBackOnTheDosError) {
  TempDir dir;
  dir.WriteFile("FINE.TXT", "x");
  EXPECT_EQ(DescribeFileTrouble("FINE.TXT", 5, FileUse::Write).Reason, "access denied");
  EXPECT_EQ(DescribeFileTrouble("FINE.TXT", 4, FileUse::Read).Reason, "too many files open");
}

}  // namespace
