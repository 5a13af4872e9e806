// Files that are not what their names say, met where they are opened: a log
// that is a file of the BBS (by a second name, a link, or its own name), a
// FIFO, a directory or a device where a base, a scan mark, a text to post or
// the log should be, and a name swapped for a link between the check and
// the use. Each run ends within seconds, names the file, changes nothing
// that is not its own, and ends with the exit level that says so.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "bbsdata/settings_record.h"
#include "console/platform/error_output.h"
#include "console/platform/test_seam.h"
#include "shell/startup.h"
#include "support/console_fixture.h"
#include "support/temp_bbs.h"
#include "support/temp_bbs_areas.h"
#include "support/temp_bbs_bases.h"
#include "support/tree_snapshot.h"

namespace {

namespace fs = std::filesystem;

class RefusedFiles : public ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    bbs.EnableLog();
    TestArea fido = EchoArea("Fido", "FIDO", "C:\\BBS\\ECHO\\");
    fido.DaysToDelete = 30;
    WriteTestAreas(bbs, {fido});
    WriteHeaderFile(bbs, "FIDO", {MakeHeader(StampDaysBefore(TestMoment(), 3))});
    bbs.WriteFile("Msgs/FIDO.Dat", "text");
    bbs.Dir().MakeDirs("Bbs/Echo");
  }
  // Runs the program; the exit level, and how long it took in seconds.
  int Run(const std::vector<std::string>& parameters, double* seconds = nullptr) {
    const auto start = std::chrono::steady_clock::now();
    int level = RunTarnbek(parameters);
    // What standard error gets once the screen is given back.
    errors.clear();
    for (const std::string& line : TakeDiagnostics()) errors += line + "\n";
    if (seconds) {
      *seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    return level;
  }
  std::map<std::string, std::string> Tree() const {
    return TreeFiles(bbs.HostPath(""), {"TARNBEK.LOG"});
  }
  TempBbs bbs;
  std::string errors;
};

// The log named in TWITS.DAT, made into something else before the run.
TEST_F(RefusedFiles, ALogThatIsNotAnOrdinaryFileOfItsOwnIsNotWritten) {
  struct Case {
    std::string logName;
    std::function<void(const TempBbs&)> make;
    std::string_view why;
  };
  const std::string areas = bbs.HostPath("Data/MBASES.DAT");
  bbs.Dir().MapDrive('D', bbs.HostPath(""));
  const Case cases[] = {
      {"RENEGADE.DAT", [](const TempBbs&) {}, "a file of the BBS"},
      {"renegade.dat", [](const TempBbs&) {}, "a file of the BBS"},
      // A second drive for the main directory: D:\TWITS.DAT is TWITS.DAT.
      {"D:TWITS.DAT", [](const TempBbs&) {}, "a file of the BBS"},
      {"TWITS.DAT", [](const TempBbs&) {}, "a file of the BBS"},
      {"TARNBEK.LOG",
       [&](const TempBbs& b) { fs::create_hard_link(areas, b.HostPath("TARNBEK.LOG")); },
       "a file of the BBS"},
      {"TARNBEK.LOG",
       [&](const TempBbs& b) { fs::create_symlink(areas, b.HostPath("TARNBEK.LOG")); },
       "a symbolic link"},
      {"TARNBEK.LOG", [](const TempBbs& b) { mkfifo(b.HostPath("TARNBEK.LOG").c_str(), 0666); },
       "not an ordinary file"},
      {"TARNBEK.LOG", [](const TempBbs& b) { fs::create_directory(b.HostPath("TARNBEK.LOG")); },
       "not an ordinary file"},
      {"TARNBEK.LOG",
       [](const TempBbs& b) { fs::create_symlink("/dev/zero", b.HostPath("TARNBEK.LOG")); },
       "a symbolic link"},
      {"NUL", [](const TempBbs&) {}, "a device name"},
      {"MSGS\\X.LOG", [](const TempBbs&) {}, "in a directory of the BBS's data"},
  };
  for (const Case& c : cases) {
    std::error_code gone;
    fs::remove_all(bbs.HostPath("TARNBEK.LOG"), gone);
    bbs.EnableLog(c.logName);
    c.make(bbs);
    const auto before = Tree();
    double seconds = 0;
    EXPECT_EQ(Run({"/N"}, &seconds), 2) << c.logName;
    EXPECT_LT(seconds, 5.0) << c.logName;
    EXPECT_TRUE(Tree() == before) << c.logName;
    EXPECT_NE(errors.find("activity log not written: " + c.logName), std::string::npos)
        << c.logName << ": " << errors;
    EXPECT_NE(errors.find(c.why), std::string::npos) << c.logName << ": " << errors;
    // Said once, however many lines the run had for the log.
    EXPECT_EQ(errors.find("activity log"), errors.rfind("activity log")) << errors;
    fs::remove_all(bbs.HostPath("TARNBEK.LOG"), gone);
  }
}

// A FIFO, a directory or /dev/zero where a file is read: no run waits on
// it or reads it for ever, and each says which file it passed over.
TEST_F(RefusedFiles, FifosDirectoriesAndDevicesNeverHoldARun) {
  enum class Kind { Fifo, Directory, DevZero };
  struct Target {
    std::string rel;  // the host file made into the kind
    std::vector<std::string> parameters;
    int level;
    std::string named;
  };
  const Target targets[] = {
      {"Msgs/FIDO.Hdr", {"/D"}, 2, "FIDO.HDR"},
      {"Msgs/FIDO.Hdr", {"/W", "/D"}, 2, "FIDO.HDR"},
      {"Echo/TARNBEK.SCN", {"/P"}, 1, "TARNBEK.SCN"},
      {"NEWS.TXT", {"/A=NEWS.TXT", "/TE", "-T=Sysop", "-F=Sysop", "-S=News"}, 2, "NEWS.TXT"},
  };
  WriteUserFile(bbs, {{"SYSOP", 0}});
  SettingsFile settings = SettingsFile::Load("TWITS.DAT");
  settings.Record().SetArea(0, {"FIDO", 1, 30});
  settings.Save();
  settings.Close();
  for (Kind kind : {Kind::Fifo, Kind::Directory, Kind::DevZero}) {
    for (const Target& t : targets) {
      std::error_code gone;
      fs::remove_all(bbs.HostPath(t.rel), gone);
      if (kind == Kind::Fifo) mkfifo(bbs.HostPath(t.rel).c_str(), 0666);
      if (kind == Kind::Directory) fs::create_directory(bbs.HostPath(t.rel));
      if (kind == Kind::DevZero) fs::create_symlink("/dev/zero", bbs.HostPath(t.rel));
      double seconds = 0;
      const int level = Run(t.parameters, &seconds);
      EXPECT_EQ(level, t.level) << t.rel << " " << int(kind) << ": " << errors;
      EXPECT_LT(seconds, 5.0) << t.rel;
      EXPECT_NE(errors.find(t.named), std::string::npos)
          << t.rel << " " << int(kind) << ": " << errors;
      fs::remove_all(bbs.HostPath(t.rel), gone);
    }
  }
}

// The bulletin's name swapped for a link to MBASES.DAT between the check of
// the name and the open: the open meets the link and refuses it, and
// MBASES.DAT is never touched.
TEST_F(RefusedFiles, ABulletinNameSwappedForALinkNeverReachesTheLink) {
  const std::string areas = bbs.ReadFile("Data/MBASES.DAT");
  for (std::string_view point : {"report-checked"}) {
    bbs.WriteFile("OUT.TXT", "old bulletin");
    bool swapped = false, armed = false;
    ScopedTestSeam seam([&](std::string_view at) {
      if (at == "report-checked") armed = true;  // the bulletin's own open comes next
      if (at != point || swapped || !armed) return;
      swapped = true;
      fs::rename(bbs.HostPath("OUT.TXT"), bbs.HostPath("OLD.TXT"));
      fs::create_symlink(bbs.HostPath("Data/MBASES.DAT"), bbs.HostPath("OUT.TXT"));
    });
    const int level = Run({"/B=OUT.TXT"});
    EXPECT_TRUE(swapped) << point << ": " << errors;
    EXPECT_EQ(bbs.ReadFile("Data/MBASES.DAT"), areas) << point;
    if (point == "report-checked") {
      EXPECT_EQ(level, 2) << point;  // the create met the link
    } else {
      // The open holds the file it opened: that one got the bulletin.
      EXPECT_NE(bbs.ReadFile("OLD.TXT").find("Last Echomail"), std::string::npos) << point;
    }
    fs::remove(bbs.HostPath("OUT.TXT"));
    fs::remove(bbs.HostPath("OLD.TXT"));
  }
}

// /B= with no name says so; a Linux path typed for the bulletin is refused
// naming it, and nothing is made under the drive's root for it.
TEST_F(RefusedFiles, AnEmptyBulletinNameAndAHostPathAreRefusedNamingThem) {
  EXPECT_EQ(Run({"/B="}), 2);
  EXPECT_NE(errors.find("Activity Bulletin Not Written: No File Name Given."), std::string::npos)
      << errors;
  bbs.Dir().MakeDirs("srv/reports");
  EXPECT_EQ(Run({"/B=/srv/reports/out.txt"}), 2);
  EXPECT_NE(errors.find("/SRV/REPORTS/OUT.TXT - It Is A Linux Path: Give A DOS Name."),
            std::string::npos)
      << errors;
  EXPECT_TRUE(fs::is_empty(bbs.Dir() / "srv/reports"));
}

}  // namespace

namespace {

// An area's directory on a drive nothing maps (only C:, the main
// directory's, is mapped here): the twit filter neither lists nor erases
// anything there, however a directory of that name sits on the host, and
// says which letter to map; a bulletin in an echomail directory is refused.
TEST_F(RefusedFiles, AnUnmappedDriveIsNeverGuessed) {
  TestArea fido = EchoArea("Fido", "FIDO", "C:\\BBS\\ECHO\\");
  TestArea far = EchoArea("Far", "FAR", "D:\\SRV\\X\\");
  WriteTestAreas(bbs, {fido, far});
  SettingsFile settings = SettingsFile::Load("TWITS.DAT");
  settings.Record().SetTwitName(0, "JOE BLOW");
  settings.Record().SetArea(0, {"FIDO", 1, 0});
  settings.Record().SetArea(1, {"FAR", 1, 0});
  settings.Save();
  settings.Close();
  WriteMsgFile(bbs, "Srv/X/5.MSG", "Joe Blow", "All");  // D:\SRV\X\ if D: were guessed
  bbs.Dir().WriteFile("Srv/X/5.MSG", bbs.ReadFile("Srv/X/5.MSG"));
  EXPECT_EQ(Run({"/P"}), 2);
  EXPECT_TRUE(fs::exists(bbs.Dir() / "Srv/X/5.MSG"));
  EXPECT_TRUE(fs::exists(bbs.HostPath("Srv/X/5.MSG")));
  EXPECT_FALSE(fs::exists(bbs.HostPath("Srv/X/TARNBEK.SCN")));
  EXPECT_NE(errors.find("D:\\SRV\\X\\ Not Used: on a drive that is not mapped"), std::string::npos)
      << errors;
  EXPECT_NE(errors.find("set TARNBEK_DRIVE_D"), std::string::npos) << errors;

  EXPECT_EQ(Run({"/B=ECHO\\OUT.TXT"}), 2);
  EXPECT_NE(errors.find("ECHO\\OUT.TXT - It Is In A Directory Of The BBS."), std::string::npos)
      << errors;
  EXPECT_FALSE(fs::exists(bbs.HostPath("Echo/OUT.TXT")));
}

}  // namespace

namespace {

// A text to post, or a manual, that is an ordinary file of many gigabytes
// (a sparse file, all zeros, no line end): read only as far as a message or
// the manual could ever use, then refused as too long, at once.
TEST_F(RefusedFiles, AHugeTextIsReadOnlyAsFarAsItCouldBeUsed) {
  WriteUserFile(bbs, {{"SYSOP", 0}});
  WriteHeaderFile(bbs, "EMAIL", {});
  bbs.WriteFile("Msgs/EMAIL.Dat", "");
  bbs.WriteFile("HUGE.TXT", "");
  fs::resize_file(bbs.HostPath("HUGE.TXT"), uint64_t{64} << 30);
  double seconds = 0;
  EXPECT_EQ(Run({"/A=HUGE.TXT", "/TE", "-T=Sysop", "-F=Sysop", "-S=News"}, &seconds), 2);
  EXPECT_LT(seconds, 5.0);
  EXPECT_NE(errors.find("Too Large To Post"), std::string::npos) << errors;
}

}  // namespace
