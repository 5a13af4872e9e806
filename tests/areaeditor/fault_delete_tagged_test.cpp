// Deleting tagged areas when MBASES.DA1 cannot be written: on a full disk,
// in a read-only data directory. The run ends with the run-time error,
// MBASES.DAT is still the complete old file, and no copy is left behind.
#include <sys/stat.h>

#include <filesystem>

#include "shell/startup.h"
#include "support/console_fixture.h"
#include "support/fault_run.h"
#include "support/temp_bbs.h"
#include "support/temp_bbs_areas.h"
#include "support/temp_bbs_bases.h"

namespace {

namespace fs = std::filesystem;

// Enough areas that TWITS.DAT (12952 bytes) fits under the limit below.
constexpr int kAreas = 50;

class DeleteTaggedFaults : public ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    bbs.EnableLog();
    WriteAreaFile(bbs, NumberedAreas(kAreas));
    before = bbs.ReadFile("Data/Mbases.Dat");
    ASSERT_EQ(before.size(), kAreas * 272u);
    // The editor, every area tagged but the first, deleted without files.
    Keys().Push("2+ Dn\x1BQ");
  }
  bool AreaFileUnchanged() const { return bbs.ReadFile("Data/Mbases.Dat") == before; }
  TempBbs bbs;
  std::string before;
};

TEST_F(DeleteTaggedFaults, CopyThatDoesNotFitLeavesTheAreaFileWhole) {
  // TWITS.DAT and TARNBEK.DAT (50 x 261 bytes) fit; the last records of the
  // copy do not.
  const uint64_t limit = kAreas * 261 + 250;
  ASSERT_LT(limit, kAreas * 272u);
  ASSERT_GT(limit, 12952u);

  EXPECT_EQ(RunWithFileSizeLimit(limit, [] { return RunTarnbek({}); }), 1);

  EXPECT_EQ(bbs.ReadFile("Data/Mbases.Dat").size(), before.size());
  EXPECT_TRUE(AreaFileUnchanged());
  // The copy is made whole before anything is removed: nothing was.
  EXPECT_FALSE(Logged(bbs, "! Removed Area 1"));
  EXPECT_FALSE(Logged(bbs, "! Re-Built MBASES.DAT"));
  EXPECT_TRUE(Logged(bbs, "- Exiting With Run-Time Error 101"));
  // MBASES.DAT is whole, so no copy is left to keep the editor out, nor
  // the temporary file it was being written into.
  EXPECT_FALSE(bbs.Exists("Data/MBASES.DA1"));
  for (const auto& entry : fs::directory_iterator(bbs.HostPath("Data"))) {
    EXPECT_EQ(entry.path().filename().string().find("MBASES.DA1"), std::string::npos)
        << entry.path();
  }
  while (Keys().KeyWaiting()) ReadKey();  // the keys the child used are still queued here
  Keys().Push("2\x1BQ");
  EXPECT_EQ(RunTarnbek({}), 0);
  EXPECT_FALSE(Logged(bbs, "! MBASES.DA1 Found; Editor Not Started"));
  EXPECT_TRUE(Logged(bbs, "! Saved Stored Data"));
  EXPECT_TRUE(AreaFileUnchanged());
}

TEST_F(DeleteTaggedFaults, ReadOnlyDataDirectoryStopsBeforeAnyChange) {
  for (const auto& entry : fs::recursive_directory_iterator(bbs.HostPath(""))) {
    chmod(entry.path().c_str(), entry.is_directory() ? 0777 : 0666);
  }
  chmod(bbs.HostPath("").c_str(), 0777);
  chmod(bbs.HostPath("Data").c_str(), 0555);

  EXPECT_EQ(bbs.Dir().RunUnprivileged([] { return RunTarnbek({}); }), 1);

  EXPECT_TRUE(AreaFileUnchanged());
  EXPECT_FALSE(bbs.Exists("Data/MBASES.DA1"));
  EXPECT_TRUE(Logged(bbs, "- Exiting With Run-Time Error 005"));
}

TEST_F(DeleteTaggedFaults, UntouchedRunRebuildsAsMeant) {
  EXPECT_EQ(RunTarnbek({}), 0);

  EXPECT_TRUE(bbs.ReadFile("Data/Mbases.Dat") == before.substr(0, 272));
  EXPECT_FALSE(bbs.Exists("Data/MBASES.DA1"));
  EXPECT_TRUE(Logged(bbs, "! Re-Built TARNBEK.DAT"));
}

}  // namespace
