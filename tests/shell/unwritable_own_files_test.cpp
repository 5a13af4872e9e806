// TWITS.DAT and TARNBEK.DAT that are there but that the BBS's own account may
// not write (a first run with sudo left them owned by root), met as that
// account meets them: the run says what is wrong and what to do, instead of
// a run-time error or advice that cannot help, and the file stays as it was.
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "support/console_fixture.h"
#include "support/fault_run.h"
#include "support/temp_bbs.h"
#include "support/temp_bbs_bases.h"

namespace {

namespace fs = std::filesystem;

// The account the child runs as (TempDir::RunUnprivileged): here it stands
// for the BBS's own, which owns every file of the tree.
constexpr uid_t kBbsUser = 65534;

class UnwritableOwnFiles : public ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    bbs.EnableLog();
    WriteTestAreas(bbs, {LocalArea("General", "GENERAL", 30)});
    WriteHeaderFile(bbs, "GENERAL", {});
  }
  // The whole tree the BBS account's, the named files (below the main
  // directory) root's with rw-r--r--; the run's standard error is kept.
  int RunAsBbsUser(const std::vector<std::string>& parameters,
                   const std::vector<std::string>& rootsFiles) {
    for (const auto& entry : fs::recursive_directory_iterator(bbs.HostPath(""))) {
      EXPECT_EQ(lchown(entry.path().c_str(), kBbsUser, kBbsUser), 0);
    }
    EXPECT_EQ(chown(bbs.HostPath("").c_str(), kBbsUser, kBbsUser), 0);
    for (const std::string& rel : rootsFiles) {
      EXPECT_EQ(chown(bbs.HostPath(rel).c_str(), 0, 0), 0);
      chmod(bbs.HostPath(rel).c_str(), 0644);
    }
    return RunUnprivilegedKeepingErrors(bbs, parameters);
  }
  std::string StandardError() const { return bbs.ReadFile("STDERR.TXT"); }
  std::string Problem(std::string_view name) const {
    return std::string(name) +
           " exists but cannot be written: permission denied: it belongs to root (rw-r--r--) and "
           "this run is nobody (" +
           bbs.HostPath(std::string(name)) + ")";
  }
  std::string Remedy(std::string_view name) const {
    return "give it to nobody, who owns the directory (as root: chown nobody " +
           bbs.HostPath(std::string(name)) + ")";
  }
  std::string Advice(std::string_view name) const { return Problem(name) + "; " + Remedy(name); }
  TempBbs bbs;
};

TEST_F(UnwritableOwnFiles, TwitsDatOwnedByRootSaysWhoseItIsAndWhatToDo) {
  const std::string twits = bbs.ReadFile("TWITS.DAT");

  EXPECT_EQ(RunAsBbsUser({"/R"}, {"TWITS.DAT"}), 1);

  EXPECT_EQ(StandardError(), Advice("TWITS.DAT") + "\n");
  EXPECT_EQ(bbs.ReadFile("TWITS.DAT"), twits);
}

TEST_F(UnwritableOwnFiles, TarnbekDatOwnedByRootStopsTheDeletionWithTheReason) {
  const std::string companions = bbs.ReadFile("TARNBEK.DAT");

  EXPECT_EQ(RunAsBbsUser({"/D"}, {"TARNBEK.DAT"}), 1);

  EXPECT_EQ(StandardError(), Advice("TARNBEK.DAT") + "\n");
  EXPECT_TRUE(Logged(bbs, "- " + Problem("TARNBEK.DAT")));
  EXPECT_TRUE(Logged(bbs, "- To put it right: " + Remedy("TARNBEK.DAT")));
  EXPECT_FALSE(Logged(bbs, "- File TARNBEK.DAT Invalid OR Missing..."));
  EXPECT_EQ(bbs.ReadFile("TARNBEK.DAT"), companions);
}

TEST_F(UnwritableOwnFiles, TheEditorDoesNotStartOnARootOwnedTarnbekDat) {
  const std::string companions = bbs.ReadFile("TARNBEK.DAT");
  const std::string twits = bbs.ReadFile("TWITS.DAT");
  Keys().Push("2Q");

  EXPECT_EQ(RunAsBbsUser({}, {"TARNBEK.DAT"}), 0);

  EXPECT_TRUE(Logged(bbs, "! " + Problem("TARNBEK.DAT")));
  EXPECT_TRUE(Logged(bbs, "! To put it right: " + Remedy("TARNBEK.DAT")));
  EXPECT_FALSE(Logged(bbs, "! Saved Stored Data"));
  EXPECT_EQ(bbs.ReadFile("TARNBEK.DAT"), companions);
  EXPECT_EQ(bbs.ReadFile("TWITS.DAT"), twits);
}

}  // namespace
#endif
