// An area's directory swapped for a link to a directory outside the BBS
// while a delete of tagged areas sweeps it: after the sweep checked it, and
// after its first erase. The sweep works in the directory it holds, so the
// files outside are never erased; the area's own files are.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "bbsdata/bbs.h"
#include "console/platform/test_seam.h"
#include "support/temp_bbs.h"

namespace {

namespace fs = std::filesystem;

TEST(SweepRace, ADirectorySwappedForALinkMidSweepLeadsNowhereElse) {
  for (std::string_view point : {"sweep-checked", "sweep-erased"}) {
    TempBbs bbs;
    for (const char* name : {"1.MSG", "2.MSG", "3.MSG"}) {
      bbs.WriteFile(std::string("Echo/") + name, "message");
      bbs.Dir().WriteFile(std::string("Victim/") + name, "precious");
    }
    BbsContext data;
    data.DataPath = std::string(TempBbs::kDataPath);
    data.MsgPath = std::string(TempBbs::kMsgPath);
    data.NetmailPath = std::string(TempBbs::kNetmailPath);
    Bbs context(std::move(data));
    bool swapped = false;
    ScopedTestSeam seam([&](std::string_view at) {
      if (at != point || swapped) return;
      swapped = true;
      fs::rename(bbs.HostPath("Echo"), bbs.HostPath("Echo.Old"));
      fs::create_directory_symlink(bbs.Dir() / "Victim", bbs.HostPath("Echo"));
    });
    context.SweepAreaDirectory("C:\\BBS\\ECHO\\");
    EXPECT_TRUE(swapped) << point;
    for (const char* name : {"1.MSG", "2.MSG", "3.MSG"}) {
      EXPECT_EQ(bbs.Dir().ReadFile(std::string("Victim/") + name), "precious") << point << name;
      EXPECT_FALSE(fs::exists(bbs.HostPath(std::string("Echo.Old/") + name))) << point << name;
    }
  }
}

}  // namespace
