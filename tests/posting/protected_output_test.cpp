// The area listing and the bulletin never replace a file of the BBS or of
// this program, by whatever name it is reached: case, "..", a second drive
// mapping, a hard link; never write into a directory of the BBS's data (so
// an unknown file of the BBS there is safe too); never follow a link; and
// never take a device name, a name ending in a dot or a blank, no name, or
// a host path. A refusal names the file on a notice, logs a line and writes
// nothing; in a batch run it is a refused job (exit level 2). An ordinary
// text file is still replaced.
#include <sys/mount.h>
#include <cctype>

#include <filesystem>

#include "console/job_refusal.h"
#include "console/platform/error_output.h"
#include "console/text_helpers.h"
#include "posting/activity_bulletin.h"
#include "posting/area_listing.h"
#include "posting_fixture.h"
#include "support/tree_snapshot.h"

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kBbsFile = "It Is A File Of The BBS.";
constexpr std::string_view kInBbs = "It Is In A Directory Of The BBS.";
constexpr std::string_view kNotOrdinary = "It Is Not An Ordinary File.";
constexpr std::string_view kLink = "It Is A Symbolic Link.";
constexpr std::string_view kDevice = "It Is A Device Name.";
constexpr std::string_view kDotOrBlank = "It Ends In A Dot Or A Blank.";

struct Case {
  std::string_view name;  // as typed
  std::string_view reason;
};

const Case kRefused[] = {
    {"renegade.dat", kBbsFile},
    {"DATA\\SCHEME.DAT", kBbsFile},
    {"data\\..\\DATA\\string.dat", kBbsFile},
    {"C:\\BBS\\DATA\\MBASES.DAT", kBbsFile},
    {"DATA\\MBASES.DA1", kBbsFile},  // missing now: still never made from a report
    {"\\BBS\\DATA\\USERS.DAT", kBbsFile},
    {"TWITS.DAT", kBbsFile},
    {"TARNBEK.DAT", kBbsFile},
    {"tarnbek.log", kBbsFile},
    {"AREAS.BBS", kBbsFile},
    {"MSGS\\TARNBEK.DOC", kBbsFile},
    {"MSGS\\ECHO1.HDR", kBbsFile},
    {"msgs\\local1.dat", kBbsFile},
    {"MSGS\\NOFILES.SCN", kBbsFile},
    {"MSGS\\EMAIL.HDR", kBbsFile},
    {"C:\\BBS\\MSGS\\EMAIL.SCN", kBbsFile},
    {"NETMAIL\\7.MSG", kBbsFile},
    {"NEW.MSG", kBbsFile},
    {"NETMAIL\\TARNBEK.SCN", kBbsFile},
    {"COLOURS.TXT", kLink},           // a link to SCHEME.DAT
    {"DATALINK\\SCHEME.DAT", kLink},  // a link to the data directory on the way
    {"MSGS", kNotOrdinary},
    {"FOLDER.TXT", kLink},                   // a link to a directory
    {"NULL.TXT", kLink},                     // a link to a device
    {"GONE.TXT", kLink},                     // a link that leads nowhere
    {"HARDAREAS.TXT", kBbsFile},             // a hard link to MBASES.DAT
    {"HARDUSERS.TXT", kBbsFile},             // a hard link to USERS.DAT
    {"HARDTWITS.TXT", kBbsFile},             // a hard link to TWITS.DAT
    {"HARDHDR.TXT", kBbsFile},               // a hard link to an area's .HDR
    {"HARDMSG.TXT", kBbsFile},               // a hard link to a netmail message
    {"HARDSCN.TXT", kBbsFile},               // a hard link to an echomail scan mark
    {"D:\\BBS\\DATA\\USERS.DAT", kBbsFile},  // a second drive for the same tree
    {"D:\\BBS\\RENEGADE.DAT", kBbsFile},
    {"DATA\\FBASES.DAT", kInBbs},  // a file of the BBS this program does not know
    {"MSGS\\NOTES.TXT", kInBbs},
    {"NETMAIL\\NOTES.TXT", kInBbs},
    {"NUL", kDevice},
    {"nul.txt", kDevice},
    {"COM1", kDevice},
    {"Lpt9.Log", kDevice},
    {"CON .", kDevice},
    {"OUT.TXT.", kDotOrBlank},
    {"OUT.TXT ", kDotOrBlank},
};

class ProtectedOutput : public PostingTest {
 protected:
  // The host path of a file below the main directory, matched without case.
  std::string FoundInAnyCase(std::string_view rel) const {
    for (const auto& entry : fs::recursive_directory_iterator(bbs.HostPath(""))) {
      std::string found = fs::relative(entry.path(), bbs.HostPath("")).string();
      std::string lower = found;
      for (char& ch : lower) ch = char(std::tolower(uint8_t(ch)));
      if (lower == rel) return entry.path().string();
    }
    return bbs.HostPath(std::string(rel));
  }
  void SetUp() override {
    PostingTest::SetUp();
    bbs.WriteFile("NetMail/7.Msg", "netmail");
    bbs.WriteFile("NetMail/Tarnbek.Scn", "7");
    bbs.WriteFile("Areas.Bbs", "ECHO1 C:\\BBS\\ECHO1\\");
    bbs.WriteFile("TARNBEK.DAT", std::string(size_t{3} * 261, 'c'));
    bbs.WriteFile("Old.Txt", "yesterday's listing");
    fs::create_symlink(bbs.HostPath("Data/Scheme.Dat"), bbs.HostPath("COLOURS.TXT"));
    fs::create_directory_symlink(bbs.HostPath("Data"), bbs.HostPath("DataLink"));
    fs::create_directory_symlink(bbs.HostPath("Msgs"), bbs.HostPath("FOLDER.TXT"));
    fs::create_symlink("/dev/null", bbs.HostPath("NULL.TXT"));
    fs::create_symlink(bbs.HostPath("Nowhere/File"), bbs.HostPath("GONE.TXT"));
    bbs.WriteFile("Data/FBases.Dat", "file areas");
    // The echomail area's directory, with a scan mark written in lower case.
    std::vector<AreaRecord> areas = FixtureAreas();
    areas[1].SetPath("C:\\BBS\\ECHO1\\");
    WriteAreas(areas);
    bbs.WriteFile("Echo1/tarnbek.scn", "12");
    // Hard links to the BBS's files, whatever case the fixture gave them.
    const std::pair<std::string_view, std::string_view> links[] = {
        {"data/mbases.dat", "HardAreas.Txt"}, {"data/users.dat", "HardUsers.Txt"},
        {"twits.dat", "HardTwits.Txt"},       {"msgs/echo1.hdr", "HardHdr.Txt"},
        {"netmail/7.msg", "HardMsg.Txt"},     {"echo1/tarnbek.scn", "HardScn.Txt"}};
    for (const auto& [target, link] : links) {
      fs::create_hard_link(FoundInAnyCase(target), bbs.HostPath(std::string(link)));
    }
    bbs.Dir().MapDrive('D', bbs.Dir().Path());
    ResetJobRefusals();
    TakeDiagnostics();
  }
  void TearDown() override {
    ResetJobRefusals();
    PostingTest::TearDown();
  }
  std::map<std::string, std::string> Tree() const {
    return TreeFiles(bbs.HostPath(""), {"TARNBEK.LOG"});
  }
  // The last log line, without its time stamp.
  std::string LastLogText() const {
    std::vector<std::string> lines = LogLines(bbs);
    return lines.empty() ? "" : lines.back().substr(11);
  }
};

TEST_F(ProtectedOutput, BulletinRefusesFilesOfTheBbs) {
  for (const Case& c : kRefused) {
    const std::string name = UpperCase(c.name);  // as the command line hands it on
    const auto before = Tree();
    WriteActivityBulletin(context, name);
    EXPECT_TRUE(Tree() == before) << c.name;
    const std::string line =
        "Activity Bulletin Not Written: " + name + " - " + std::string(c.reason);
    EXPECT_EQ(LastLogText(), line) << c.name;
    EXPECT_TRUE(AnyJobRefused()) << c.name;
    EXPECT_EQ(TakeDiagnostics(), std::vector<std::string>{line}) << c.name;
    EXPECT_EQ(ScreenText(12, 20, 19 + int(name.size())), name) << c.name;
    EXPECT_EQ(ScreenText(13, 20, 19 + int(c.reason.size())), c.reason) << c.name;
    ResetJobRefusals();
  }
}

TEST_F(ProtectedOutput, ListingRefusesFilesOfTheBbsBeforeAskingMore) {
  for (const Case& c : kRefused) {
    const std::string name = UpperCase(c.name);
    const auto before = Tree();
    Keys().Push(std::string(c.name) + "\r");
    EXPECT_EQ(RunAreaListing(context), AreaListingOutcome::Refused) << c.name;
    EXPECT_EQ(Keys().Left(), 0u) << c.name;
    EXPECT_TRUE(Tree() == before) << c.name;
    EXPECT_EQ(LastLogText(), "Area Listing Not Written: " + name + " - " + std::string(c.reason))
        << c.name;
    EXPECT_FALSE(AnyJobRefused()) << c.name;  // a menu job: the sysop saw the notice
    EXPECT_EQ(ScreenText(12, 20, 19 + int(name.size())), name) << c.name;
  }
}

// The data directory mounted a second time inside the main directory: the
// files there are the same files, and the directory the same directory.
TEST_F(ProtectedOutput, ABindMountOfTheDataDirectoryIsTheDataDirectory) {
  bbs.Dir().MakeDirs("Bbs/Bind");
  if (mount(bbs.HostPath("Data").c_str(), bbs.HostPath("Bind").c_str(), nullptr, MS_BIND,
            nullptr) != 0) {
    GTEST_SKIP() << "no bind mounts here";
  }
  struct Unmount {
    std::string path;
    ~Unmount() { umount(path.c_str()); }
  } unmount{bbs.HostPath("Bind")};
  const auto before = Tree();
  for (const Case& c : {Case{"BIND\\MBASES.DAT", kBbsFile}, Case{"BIND\\USERS.DAT", kBbsFile},
                        Case{"BIND\\FBASES.DAT", kInBbs}, Case{"BIND\\NEW.TXT", kInBbs}}) {
    ResetJobRefusals();
    WriteActivityBulletin(context, c.name);
    EXPECT_TRUE(AnyJobRefused()) << c.name;
    EXPECT_EQ(LastLogText(), "Activity Bulletin Not Written: " + std::string(c.name) + " - " +
                                 std::string(c.reason))
        << c.name;
  }
  EXPECT_TRUE(Tree() == before);
}

TEST_F(ProtectedOutput, OrdinaryTextFilesAreStillReplaced) {
  bbs.Dir().MakeDirs("Bbs/Reports");
  for (std::string_view name : {"OLD.TXT", "NEW.TXT", "REPORTS\\TODAY.TXT"}) {
    WriteActivityBulletin(context, name);
    EXPECT_FALSE(AnyJobRefused()) << name;
  }
  EXPECT_NE(bbs.ReadFile("Old.Txt").find("messages on the system"), std::string::npos);
  EXPECT_NE(bbs.ReadFile("Reports/TODAY.TXT").find("Last Echomail"), std::string::npos);
  Keys().Push("old.txt\rnn");
  EXPECT_EQ(RunAreaListing(context), AreaListingOutcome::Written);
  EXPECT_EQ(bbs.ReadFile("Old.Txt").rfind("Total Message Base(s): 3"),
            bbs.ReadFile("Old.Txt").size() - 24);
}

}  // namespace
