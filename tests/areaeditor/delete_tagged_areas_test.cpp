#include "areaeditor/delete_tagged_areas.h"

#include <filesystem>
#include <fstream>
#include <functional>

#include "areaeditor/list_commands.h"
#include "console/platform/test_seam.h"
#include "console/test_seam.h"
#include "editor_fixture.h"

namespace {

namespace fs = std::filesystem;

// Seven areas AREA0 .. AREA6 with their own directories C:\BBS\ECHOk\.
class DeleteTaggedAreas : public AreaEditorTest {
 protected:
  void SetUp() override {
    AreaEditorTest::SetUp();
    before = NumberedAreas(7);
    for (int k = 0; k < 7; ++k) {
      before[size_t(k)].SetPath("C:\\BBS\\ECHO" + std::to_string(k) + "\\");
      bbs.WriteFile("Echo" + std::to_string(k) + "/1.MSG", "msg");
      bbs.WriteFile("Echo" + std::to_string(k) + "/TARNBEK.SCN", "1");
      for (const char* ext : {".HDR", ".DAT", ".SCN"}) {
        bbs.WriteFile("Msgs/AREA" + std::to_string(k) + ext, "base");
      }
    }
    WriteAreas(before);
  }
  // Tags the areas (1-based) and deletes them with the answer key.
  void Delete(std::initializer_list<int> numbers, std::string_view answer) {
    if (!session) OpenSession();
    for (int n : numbers) ToggleTag(*session, n);
    Keys().Push("D");
    Keys().Push(answer);
    RunList();
  }
  bool Exists(std::string_view rel) const { return bbs.Exists(rel); }
  bool Logged(std::string_view text) const {
    std::vector<std::string> texts = LogTexts();
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  }
  std::vector<std::string> Removed() const {
    std::vector<std::string> removed;
    for (const std::string& text : LogTexts()) {
      if (text.rfind("Removed ", 0) == 0) removed.push_back(text.substr(8));
    }
    return removed;
  }
  std::vector<AreaRecord> before;
};

TEST_F(DeleteTaggedAreas, TwoAndFiveOfSevenAnswerNo) {
  settings->Record().SetArea(0, {"AREA3", 0, 40});
  settings->Record().SetArea(1, {"AREA6", 1, 60});
  settings->Save();
  OpenSession();
  // "Days To Delete Msgs" of area 1 changed in this session: it lives in
  // TARNBEK.DAT only until the editor is left.
  Keys().Push("VP12\rQ");
  Delete({2, 5}, "n");

  std::vector<AreaRecord> areas = Areas();
  ASSERT_EQ(areas.size(), 5u);
  const size_t kept[] = {0, 2, 3, 5, 6};
  std::vector<CompanionRecord> companions = Companions();
  ASSERT_EQ(companions.size(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(areas[i].Raw, before[kept[i]].Raw) << i;
    EXPECT_EQ(companions[i].FileName(), before[kept[i]].FileName()) << i;
    EXPECT_EQ(companions[i].Tagged(), 0) << i;
  }
  EXPECT_EQ(companions[0].DaysToDelete(), 12);
  EXPECT_EQ(companions[2].ScanForTwits(), 0);  // AREA3
  EXPECT_EQ(companions[2].DaysToDelete(), 40);
  EXPECT_EQ(companions[4].DaysToDelete(), 60);  // AREA6
  EXPECT_EQ(companions[1].DaysToDelete(), 0);   // AREA2: no entry, Yes / 0
  EXPECT_EQ(companions[1].ScanForTwits(), 1);
  EXPECT_FALSE(Exists("Data/MBASES.DA1"));
  // No: every file stays; the log names the areas only.
  for (const char* rel : {"Msgs/AREA1.HDR", "Msgs/AREA4.SCN", "Echo1/1.MSG", "Echo4"}) {
    EXPECT_TRUE(Exists(rel)) << rel;
  }
  EXPECT_EQ(LogTexts(), (std::vector<std::string>{"Comparing MBASES.DAT and TARNBEK.DAT",
                                                  "Removed Area 1", "Removed Area 4",
                                                  "Re-Built MBASES.DAT", "Re-Built TARNBEK.DAT"}));
  // The list starts again from the top of the five areas.
  EXPECT_EQ(session->AreaCount, 5);
  EXPECT_EQ(session->List.Last, 4);
  EXPECT_EQ(RowNumber(5), "5");
  EXPECT_EQ(RowNumber(6), "");
  // The three ticks, shown at the pause that ends the job.
  EXPECT_EQ(ShownText(11, 23, 42), "[\xFE] Making Temp File");
  EXPECT_EQ(ShownText(13, 23, 47), "[\xFE] Processing MBASES.DAT");
  EXPECT_EQ(ShownText(15, 23, 38), "[\xFE] Comparing...");
  EXPECT_EQ(Clock().Pauses(), std::vector<int>{100});
}

TEST_F(DeleteTaggedAreas, YesRemovesFilesAndDirectories) {
  for (const char* answer : {"Y", "\r"}) {
    Delete({2}, answer);
    for (const char* rel : {"Msgs/AREA1.HDR", "Msgs/AREA1.DAT", "Msgs/AREA1.SCN", "Echo1"}) {
      EXPECT_FALSE(Exists(rel)) << answer << " " << rel;
    }
    EXPECT_TRUE(Exists("Msgs/AREA0.HDR"));
    EXPECT_TRUE(Exists("Echo0/1.MSG"));
    EXPECT_EQ(Areas().size(), 6u);
    session.reset();
    WriteAreas(before);
  }
  EXPECT_EQ(Removed(), (std::vector<std::string>{
                           "Area 1", "C:\\BBS\\MSGS\\AREA1.HDR", "C:\\BBS\\MSGS\\AREA1.DAT",
                           "C:\\BBS\\MSGS\\AREA1.SCN", "C:\\BBS\\ECHO1\\1.MSG",
                           "C:\\BBS\\ECHO1\\TARNBEK.SCN", "C:\\BBS\\ECHO1", "Area 1"}));
}

TEST_F(DeleteTaggedAreas, SharedEmptyAndHiddenDirectories) {
  before[1].SetPath("C:\\BBS\\ECHO0\\");  // shares area 1's directory
  before[2].SetPath("");
  before[4].SetPath("C:\\BBS\\ECHO1\\");  // shares area 2's, both deleted
  bbs.WriteFile("Echo3/.hidden", "x");    // hidden: not found, the directory stays
  WriteAreas(before);
  Delete({2, 3, 4, 5}, "Y");
  // Area 1 stays and still uses the directory: it keeps every file.
  EXPECT_TRUE(Exists("Echo0/1.MSG"));
  EXPECT_TRUE(Exists("Echo0/TARNBEK.SCN"));
  EXPECT_TRUE(Logged("Skipped Files In C:\\BBS\\ECHO0\\ (Used By Area 1)"));
  EXPECT_FALSE(Exists("Echo1"));  // shared by deleted areas only: it goes
  EXPECT_FALSE(Exists("Msgs/AREA2.HDR"));
  EXPECT_TRUE(Exists("Echo2/1.MSG"));  // area 3 had no path
  EXPECT_FALSE(Exists("Echo3/1.MSG"));
  EXPECT_TRUE(Exists("Echo3/.hidden"));
  EXPECT_EQ(Areas().size(), 3u);
}

// Files that an area which stays still uses are kept, with a notice and a
// log line: a second area made for the same tag, an area on EMAIL.
TEST_F(DeleteTaggedAreas, FilesOfAreasThatStayAreKept) {
  before[3].SetFileName("area1");  // area 4 shares area 2's base, another case
  before[3].SetPath("C:\\BBS\\ECHO1\\");
  before[5].SetFileName("EMAIL");
  WriteAreas(before);
  bbs.WriteFile("Msgs/EMAIL.HDR", "mail headers");
  bbs.WriteFile("Msgs/EMAIL.DAT", "mail texts");
  const std::string echo = bbs.ReadFile("Echo1/1.MSG");
  const size_t pauses = Clock().Pauses().size();
  Delete({2, 6}, "Y");

  for (const char* rel : {"Msgs/AREA1.HDR", "Msgs/AREA1.DAT", "Msgs/AREA1.SCN"}) {
    EXPECT_EQ(bbs.ReadFile(rel), "base") << rel;
  }
  EXPECT_EQ(bbs.ReadFile("Echo1/1.MSG"), echo);
  EXPECT_EQ(bbs.ReadFile("Msgs/EMAIL.HDR"), "mail headers");
  EXPECT_EQ(bbs.ReadFile("Msgs/EMAIL.DAT"), "mail texts");
  EXPECT_FALSE(Exists("Echo5"));  // area 6's own directory still goes
  EXPECT_TRUE(Logged("Skipped Files Of AREA1 (Used By Area 4)"));
  EXPECT_TRUE(Logged("Skipped Files In C:\\BBS\\ECHO1\\ (Used By Area 4)"));
  EXPECT_TRUE(Logged("Skipped Files Of EMAIL (Private Mail)"));
  EXPECT_EQ(Clock().Pauses().size(), pauses + 4);  // three notices, the end
  EXPECT_EQ(Areas().size(), 5u);
}

// Another node dropped area 1 while areas 2 and 5 were tagged: the tags now
// point at other areas, so nothing is deleted and the sysop is told.
TEST_F(DeleteTaggedAreas, AreaFileChangedUnderTheEditor) {
  OpenSession();
  std::vector<AreaRecord> changed(before.begin() + 1, before.end());
  struct Case {
    const char* what;
    std::vector<AreaRecord> areas;
  };
  std::vector<AreaRecord> renamed = before;
  renamed[4].SetDescription("Another Area");
  std::vector<AreaRecord> appended = before;
  appended.push_back(before[0]);
  std::vector<AreaRecord> repointed = before;  // an untagged area, at a tagged one's directory
  repointed[2].SetPath("C:\\BBS\\ECHO4\\");
  const Case cases[] = {{"record removed", changed},
                        {"description changed", renamed},
                        {"record added", appended},
                        {"untagged area re-pointed", repointed}};
  for (const Case& c : cases) {
    WriteAreas(c.areas);
    ToggleTag(*session, 2);
    ToggleTag(*session, 5);
    const std::string areas = bbs.ReadFile("Data/Mbases.Dat");
    const std::string companions = bbs.ReadFile("TARNBEK.DAT");
    Delete({}, "Y");
    EXPECT_TRUE(bbs.ReadFile("Data/Mbases.Dat") == areas) << c.what;
    EXPECT_TRUE(bbs.ReadFile("TARNBEK.DAT") == companions) << c.what;
    EXPECT_FALSE(Exists("Data/MBASES.DA1")) << c.what;
    for (const char* rel : {"Msgs/AREA1.HDR", "Msgs/AREA4.DAT", "Echo1/1.MSG", "Echo4/1.MSG"}) {
      EXPECT_TRUE(Exists(rel)) << c.what << " " << rel;
    }
    EXPECT_TRUE(Logged("MBASES.DAT Changed; Nothing Deleted")) << c.what;
    EXPECT_FALSE(Logged("Re-Built MBASES.DAT")) << c.what;
    EXPECT_EQ(ShownText(11, 10, 19), "MBASES.DAT") << c.what;
    ToggleTag(*session, 2);  // untagged again for the next case
    ToggleTag(*session, 5);
  }
}

// The other node acts while the delete runs, at the moments a test can
// pause it: once MBASES.DA1 is written, and between the erases of two tagged
// areas. What it did stays, the delete stops before it erases anything more,
// and no copy is left to keep the editor out.
class DeleteWhileAnotherNodeWrites : public DeleteTaggedAreas {
 protected:
  // Tags areas 2 and 5 and deletes them with their files; at the first
  // pass of `point` the other node acts.
  void DeleteAndMeanwhile(std::string_view point, const std::function<void()>& act) {
    bool done = false;
    ScopedTestSeam seam([&](std::string_view at) {
      if (at != point || done) return;
      done = true;
      act();
    });
    Delete({2, 5}, "Y");
    EXPECT_TRUE(done) << point;
  }
  void ExpectStoppedLeaving(const std::string& areaFile) {
    EXPECT_TRUE(bbs.ReadFile("Data/Mbases.Dat") == areaFile);
    EXPECT_FALSE(Exists("Data/MBASES.DA1"));
    EXPECT_TRUE(Logged("MBASES.DAT Changed During The Delete; Stopped, MBASES.DAT Left As It Is"));
    EXPECT_FALSE(Logged("Re-Built MBASES.DAT"));
    EXPECT_EQ(ShownText(11, 8, 17), "MBASES.DAT");
  }
};

TEST_F(DeleteWhileAnotherNodeWrites, AnAreaAppendedAfterTheCopyIsKept) {
  std::vector<AreaRecord> grown = before;
  grown.push_back(PatternedAreaRecord(7, "NEWAREA"));
  DeleteAndMeanwhile("after-area-copy", [&] {
    // The copy is whole before anything is erased.
    EXPECT_EQ(bbs.ReadFile("Data/MBASES.DA1"), RecordImages(before));
    WriteAreas(grown);
  });
  ExpectStoppedLeaving(RecordImages(grown));
  for (const char* rel : {"Msgs/AREA1.HDR", "Echo1/1.MSG", "Msgs/AREA4.HDR", "Echo4/1.MSG"}) {
    EXPECT_TRUE(Exists(rel)) << rel;
  }
}

TEST_F(DeleteWhileAnotherNodeWrites, AnAreaRepointedBetweenErasesKeepsItsFiles) {
  std::vector<AreaRecord> repointed = before;
  repointed[2].SetPath("C:\\BBS\\ECHO4\\");  // untagged area 3, at area 5's directory
  repointed[3].SetFileName("AREA4");         // untagged area 4, on area 5's base
  DeleteAndMeanwhile("between-erases", [&] {
    EXPECT_EQ(bbs.ReadFile("Data/MBASES.DA1"), RecordImages(before));
    WriteAreas(repointed);
  });
  ExpectStoppedLeaving(RecordImages(repointed));
  // Area 2's files had gone before the change; area 5's are area 3's and 4's now.
  EXPECT_FALSE(Exists("Msgs/AREA1.HDR"));
  EXPECT_FALSE(Exists("Echo1"));
  for (const char* rel : {"Msgs/AREA4.HDR", "Msgs/AREA4.DAT", "Echo4/1.MSG", "Echo4/TARNBEK.SCN"}) {
    EXPECT_TRUE(Exists(rel)) << rel;
  }
  EXPECT_EQ(Removed(), (std::vector<std::string>{
                           "Area 1", "C:\\BBS\\MSGS\\AREA1.HDR", "C:\\BBS\\MSGS\\AREA1.DAT",
                           "C:\\BBS\\MSGS\\AREA1.SCN", "C:\\BBS\\ECHO1\\1.MSG",
                           "C:\\BBS\\ECHO1\\TARNBEK.SCN", "C:\\BBS\\ECHO1"}));
}

// The last erase is done when another node renames an area: the check
// just before the rebuild still sees it, and MBASES.DAT keeps the new name.
TEST_F(DeleteWhileAnotherNodeWrites, AChangeAfterTheLastEraseStopsTheRebuild) {
  std::vector<AreaRecord> renamed = before;
  renamed[6].SetDescription("Renamed On Node 2");
  int erases = 0;
  ScopedTestSeam seam([&](std::string_view at) {
    if (at == "between-erases" && ++erases == 2) WriteAreas(renamed);
  });
  Delete({2, 5}, "Y");
  EXPECT_EQ(erases, 2);
  ExpectStoppedLeaving(RecordImages(renamed));
  EXPECT_FALSE(Exists("Echo4"));  // both areas' files had gone
}

// A second editor, on another node, is deleting areas: its copy stays, and
// this delete does nothing.
TEST_F(DeleteTaggedAreas, ACopyAlreadyThereStopsTheDeleteBeforeAnything) {
  bbs.WriteFile("Data/MBASES.DA1", "another node's copy");
  Delete({2}, "Y");
  EXPECT_EQ(bbs.ReadFile("Data/MBASES.DA1"), "another node's copy");
  EXPECT_TRUE(bbs.ReadFile("Data/Mbases.Dat") == RecordImages(before));
  EXPECT_TRUE(Exists("Msgs/AREA1.HDR"));
  EXPECT_TRUE(Logged("MBASES.DA1 Exists; Nothing Deleted"));
  EXPECT_FALSE(Logged("Removed Area 1"));
}

TEST_F(DeleteTaggedAreas, NothingTaggedRewritesTheSameAreas) {
  Delete({}, "Y");
  std::vector<AreaRecord> areas = Areas();
  ASSERT_EQ(areas.size(), 7u);
  for (size_t k = 0; k < 7; ++k) EXPECT_EQ(areas[k].Raw, before[k].Raw) << k;
  EXPECT_EQ(Companions().size(), 7u);
  EXPECT_EQ(LogTexts(), (std::vector<std::string>{"Comparing MBASES.DAT and TARNBEK.DAT",
                                                  "Re-Built MBASES.DAT", "Re-Built TARNBEK.DAT"}));
  EXPECT_TRUE(Exists("Echo0/1.MSG"));
}

TEST_F(DeleteTaggedAreas, EveryAreaDeleted) {
  OpenSession();
  SetAllTags(*session, SetTags::All);
  Keys().Push("Dn?x");  // the empty list still has its help box
  RunList();
  EXPECT_EQ(Areas().size(), 0u);
  EXPECT_EQ(Companions().size(), 0u);
  EXPECT_EQ(session->AreaCount, 0);
}

TEST_F(DeleteTaggedAreas, GuardedSweep) {
  // Drive C: is the temporary directory; "Beyond" lies beside it, off the
  // drive, and "Up" leads to the drive root's parent.
  const fs::path drive = bbs.Dir().Path();
  const fs::path beyond = drive.string() + "-beyond";
  fs::create_directories(beyond / "Inner");
  struct RemoveBeyond {
    fs::path path;
    ~RemoveBeyond() { fs::remove_all(path); }
  } removeBeyond{beyond};
  bbs.Dir().WriteFile("Outside/Inner/PRECIOUS.DAT", "x");
  fs::create_directory_symlink(drive / "Outside", bbs.HostPath("LinkDir"));
  fs::create_directory_symlink(beyond, bbs.HostPath("FarLink"));
  fs::create_directory_symlink(drive.parent_path(), bbs.HostPath("Up"));
  const std::string beyondName = beyond.filename().string();
  struct Case {
    std::string path;
    fs::path keep;  // host file that must survive
    const char* reason;
  };
  const Case cases[] = {
      {"\\", drive / "Keep.Me", "Drive Root"},
      {"C:\\", drive / "Keep.Me", "Drive Root"},
      {"C:\\BBS\\", drive / "Bbs/Keep.Me", "BBS Main Directory"},
      {"C:\\BBS\\DATA\\", drive / "Bbs/Data/Keep.Me", "Data Directory"},
      {"C:\\BBS\\MSGS\\", drive / "Bbs/Msgs/Keep.Me", "Message Base Directory"},
      {"C:\\BBS\\ECHO9\\..\\NETMAIL\\", drive / "Bbs/NetMail/Keep.Me", "Netmail Directory"},
      {"c:\\bbs\\linkdir\\", drive / "Outside/PRECIOUS.DAT", "Symbolic Link"},
      // A link higher up the path: only the last component used to be looked at.
      {"C:\\BBS\\LINKDIR\\INNER\\", drive / "Outside/Inner/PRECIOUS.DAT", "Symbolic Link"},
      // A link that leads off the drive: the walk never passes it.
      {"C:\\BBS\\FARLINK\\INNER\\", beyond / "Inner/PRECIOUS.DAT", "Symbolic Link"},
      {"C:\\BBS\\UP\\" + beyondName + "\\INNER\\", beyond / "Inner/PRECIOUS.DAT", "Symbolic Link"},
  };
  for (const Case& c : cases) {
    { std::ofstream(c.keep) << "keep"; }
    before[1].SetPath(c.path);
    WriteAreas(before);
    for (const char* ext : {".HDR", ".DAT", ".SCN"}) {
      bbs.WriteFile(std::string("Msgs/AREA1") + ext, "base");
    }
    const size_t pauses = Clock().Pauses().size();
    Delete({2}, "Y");
    EXPECT_TRUE(fs::exists(c.keep)) << c.path;
    EXPECT_FALSE(Exists("Msgs/AREA1.HDR")) << c.path;  // the area's own files still go
    EXPECT_FALSE(Exists("Msgs/AREA1.SCN")) << c.path;
    EXPECT_TRUE(Exists("Msgs")) << c.path;
    EXPECT_EQ(Areas().size(), 6u) << c.path;
    std::vector<std::string> texts = LogTexts();
    EXPECT_NE(
        std::find(texts.begin(), texts.end(), "Skipped Files In " + c.path + " (" + c.reason + ")"),
        texts.end())
        << c.path;
    EXPECT_EQ(Clock().Pauses().size(), pauses + 2) << c.path;  // the notice, the end
    session.reset();
  }
  EXPECT_TRUE(fs::exists(bbs.HostPath("Data/Mbases.Dat")));
  EXPECT_TRUE(fs::exists(bbs.HostPath("Renegade.Dat")));
}

TEST_F(DeleteTaggedAreas, LinksInsideTheDirectoryAreNotFollowed) {
  bbs.Dir().WriteFile("Outside/PRECIOUS.DAT", "x");
  fs::create_symlink(bbs.Dir() / "Outside/PRECIOUS.DAT", bbs.HostPath("Echo1/2.MSG"));
  Delete({2}, "Y");
  EXPECT_TRUE(fs::exists(bbs.Dir() / "Outside/PRECIOUS.DAT"));
  EXPECT_TRUE(fs::is_symlink(bbs.HostPath("Echo1/2.MSG")));
  EXPECT_FALSE(Exists("Echo1/1.MSG"));
}

TEST_F(DeleteTaggedAreas, FileNamesThatLeaveTheMessageDirectoryAreKept) {
  before[1].SetFileName("..\\TWITS");
  before[1].SetPath("");
  WriteAreas(before);
  Delete({2}, "Y");
  EXPECT_TRUE(Exists("TWITS.DAT"));
  EXPECT_EQ(Areas().size(), 6u);
}

}  // namespace
