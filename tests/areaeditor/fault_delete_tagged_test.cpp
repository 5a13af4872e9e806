// Deleting tagged areas when MBASES.DA1 cannot be written: on a full disk,
// in a read-only data directory. The run ends with the run-time error, and
// MBASES.DAT is still the complete old file.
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

constexpr int kAreas = 20;

class DeleteTaggedFaults : public ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    bbs.EnableLog();
    WriteAreaFile(bbs, NumberedAreas(kAreas));
    before = bbs.ReadFile("Data/MBASES.DAT");
    // The editor, every area tagged but the first, deleted without files.
    Keys().Push("2+ Dn\x1BQ");
  }
  bool AreaFileUnchanged() const { return bbs.ReadFile("Data/MBASES.DAT") == before; }
  TempBbs bbs;
  std::string before;
};

TEST_F(DeleteTaggedFaults, CopyThatDoesNotFitLeavesTheAreaFileWhole) {
  // TARNBEK.DAT (20 x 261 bytes) fits; the 20th record of the copy does not.
  const uint64_t limit = kAreas * 261 + 80;
  ASSERT_LT(limit, kAreas * 272u);

  EXPECT_EQ(RunWithFileSizeLimit(limit, [] { return RunTarnbek({}); }), 1);

  EXPECT_EQ(bbs.ReadFile("Data/MBASES.DAT").size(), before.size());
  EXPECT_TRUE(AreaFileUnchanged());
  EXPECT_FALSE(Logged(bbs, "! Re-Built MBASES.DAT"));
  EXPECT_TRUE(Logged(bbs, "- Exiting With Run-Time Error 101"));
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

  EXPECT_TRUE(bbs.ReadFile("Data/MBASES.DAT") == before.substr(0, 272));
  EXPECT_FALSE(bbs.Exists("Data/MBASES.DA1"));
  EXPECT_TRUE(Logged(bbs, "! Re-Built TARNBEK.DAT"));
}

}  // namespace
