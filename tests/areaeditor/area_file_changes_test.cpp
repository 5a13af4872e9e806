/*
 * Checks what a new file name or path for a message area does to the records, the settings table
 * and the base files on disk. The fixture writes two areas and names the first GENERAL. Tests
 * queue keystrokes, run the one-area form or call ChangeFileName directly, then read back files,
 * screen text, log lines and recorded pauses. The queue must hold every key the code will ask for,
 * because running out of keys throws InputEnded.
 */
#include "areaeditor/one_area_form.h"

#include "areaeditor/area_file_changes.h"

#include <sys/stat.h>

#include "editor_fixture.h"

namespace {

class AreaFileChanges : public AreaEditorTest {
 protected:
  void SetUp() override {
    AreaEditorTest::SetUp();
    std::vector<AreaRecord> areas = NumberedAreas(2);
    areas[0].SetFileName("GENERAL");
    WriteAreas(areas);
    // The values are file name, twit scan and days to delete; the rename test expects the 0 and
    // the 30 to follow the area to its new name.
    settings->Record().SetArea(0, {"GENERAL", 0, 30});
    settings->Save();
  }
  void RunForm(std::string_view keys) {
    OpenSession();
    Keys().Push(keys);
    // Ends the form after the test's own keys. The form counts areas from 1, while the record
    // calls in these tests count from 0.
    Keys().Push("Q");
    RunOneAreaForm(*session, 1);
  }
  bool IsDir(std::string_view rel) const {
    struct stat st;
    return stat(bbs.HostPath(rel).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  }
};

TEST_F(AreaFileChanges, NewFileNameWithTheOldFilesAnswered) {
  struct Case {
    const char* answer;
    std::vector<const char*> present, absent;
    const char* shown;
  };
  // Enter counts as R. In the last case x, Q and Escape are ignored until L answers. The escape
  // \x1B can stand directly before L because L is no hex digit; before an E it would swallow the
  // letter.
  const Case cases[] = {
      {"R", {"Msgs/CHAT.HDR", "Msgs/CHAT.DAT"}, {"Msgs/GENERAL.HDR", "Msgs/CHAT.SCN"}, "Rename"},
      {"\r", {"Msgs/CHAT.HDR", "Msgs/CHAT.DAT"}, {"Msgs/GENERAL.DAT"}, "Rename"},
      {"L", {"Msgs/GENERAL.HDR", "Msgs/GENERAL.DAT"}, {"Msgs/CHAT.HDR"}, "Leave"},
      {"E", {}, {"Msgs/GENERAL.HDR", "Msgs/GENERAL.DAT", "Msgs/CHAT.HDR"}, "Erase"},
      {"xQ\x1BL", {"Msgs/GENERAL.HDR"}, {"Msgs/CHAT.HDR"}, "Leave"},  // other keys: nothing
  };
  for (const Case& c : cases) {
    bbs.WriteFile("Msgs/GENERAL.HDR", "headers");
    bbs.WriteFile("Msgs/GENERAL.DAT", "texts");
    RunForm(std::string("Bchat\r") + c.answer);
    EXPECT_EQ(Areas()[0].FileName(), "CHAT") << c.answer;
    EXPECT_EQ(Companions()[0].FileName(), "CHAT") << c.answer;
    AreaSettings entry = TwitsDat().Area(0);  // the area keeps its settings
    EXPECT_EQ(entry.FileName, "CHAT");
    EXPECT_EQ(entry.ScanForTwits, 0);
    EXPECT_EQ(entry.DaysToDelete, 30);
    for (const char* rel : c.present) EXPECT_TRUE(bbs.Exists(rel)) << c.answer << " " << rel;
    for (const char* rel : c.absent) EXPECT_FALSE(bbs.Exists(rel)) << c.answer << " " << rel;
    // The content shows that the old file was moved, not a new one made under its name.
    if (bbs.Exists("Msgs/CHAT.HDR")) {
      EXPECT_EQ(bbs.ReadFile("Msgs/CHAT.HDR"), "headers");
    }
    session.reset();
    for (const char* rel :
         {"Msgs/GENERAL.HDR", "Msgs/GENERAL.DAT", "Msgs/CHAT.HDR", "Msgs/CHAT.DAT"}) {
      // Removes whatever the case left behind. For a name that does not exist std::remove just
      // returns an error, which is ignored here.
      std::remove(bbs.HostPath(rel).c_str());
    }
    // Back to GENERAL for the next case.
    std::vector<AreaRecord> areas = NumberedAreas(2);
    areas[0].SetFileName("GENERAL");
    WriteAreas(areas);
    settings->Record().SetArea(0, {"GENERAL", 0, 30});
    settings->Save();
  }
}

// Two areas on one base (an AREAS.BBS import can make them): renaming one
// away from the name may neither move nor erase the files the other still
// reads. The same holds for an area on the private mail base.
TEST_F(AreaFileChanges, FilesAnotherAreaStillUsesNeverMoveOrGo) {
  struct Case {
    const char* sharedBy;  // the file name area 2 (or area 1 itself) has
    const char* oldName;
    const char* answer;
    const char* usedBy;
  };
  // "general" against "GENERAL" shows that sharing is found whatever the letter case. In the EMAIL
  // cases area 2 has a name of its own, and the private mail is what keeps the files in place.
  const Case cases[] = {
      {"GENERAL", "GENERAL", "E", "Area 2"},
      {"general", "GENERAL", "R", "Area 2"},
      {"AREA1", "EMAIL", "E", "The Private Mail"},
      {"AREA1", "EMAIL", "\r", "The Private Mail"},
  };
  for (const Case& c : cases) {
    std::vector<AreaRecord> areas = NumberedAreas(2);
    areas[0].SetFileName(c.oldName);
    areas[1].SetFileName(c.sharedBy);
    areas[1].SetDescription("|09Second ^1Area");
    WriteAreas(areas);
    const std::string old(c.oldName);
    // Each file holds its own extension as content, so a file that was swapped or overwritten
    // would show up below.
    for (const char* ext : {".HDR", ".DAT", ".SCN"}) bbs.WriteFile("Msgs/" + old + ext, ext);
    OpenSession();
    // Pauses add up across the cases, so each case compares with the count before it.
    const size_t pauses = Clock().Pauses().size();
    // No leading "B" here: ChangeFileName is called directly, without the form's menu key.
    Keys().Push(std::string("chat\r") + c.answer);
    CompanionRecord area = session->Companions.Read(0);
    ChangeFileName(*session, 0, area);
    EXPECT_EQ(Areas()[0].FileName(), "CHAT") << c.answer;  // the record does change
    for (const char* ext : {".HDR", ".DAT", ".SCN"}) {
      EXPECT_EQ(bbs.ReadFile("Msgs/" + old + ext), ext) << c.oldName << c.answer << ext;
      EXPECT_FALSE(bbs.Exists("Msgs/CHAT" + std::string(ext))) << c.oldName << c.answer;
    }
    // The colon appears only when an area is named, because its description follows on the next
    // row.
    const std::string notice = "The Files Of " + old + " Are Used By " + c.usedBy +
                               (std::string(c.usedBy) == "Area 2" ? ":" : "");
    // The arguments are row, first column and last column. For GENERAL and Area 2 the notice has
    // 40 characters, so columns 10 to 49 are read.
    EXPECT_EQ(ShownText(11, 10, 9 + int(notice.size())), notice);
    if (std::string(c.usedBy) == "Area 2") {
      // The description was stored with the colour codes |09 and ^1, and the notice shows it
      // without them.
      EXPECT_EQ(ShownText(12, 10, 20), "Second Area");
    }
    EXPECT_EQ(ShownText(13, 10, 39), "Nothing Was Renamed Or Erased.");
    EXPECT_EQ(Clock().Pauses().size(), pauses + 1);
    std::vector<std::string> texts = LogTexts();
    EXPECT_NE(std::find(texts.begin(), texts.end(),
                        "Kept Files Of " + old + " (Used By " + c.usedBy + ")"),
              texts.end())
        << c.oldName << c.answer;
    session.reset();
    for (const char* ext : {".HDR", ".DAT", ".SCN"})
      std::remove(bbs.HostPath("Msgs/" + old + ext).c_str());
  }
}

// A .SCN file alone is enough to bring up the question. No answer is queued, so the form stops
// with the question still on the screen, where it can be read.
TEST_F(AreaFileChanges, TheQuestion) {
  bbs.WriteFile("Msgs/GENERAL.SCN", "1");
  OpenSession();
  Keys().Push("BCHAT\r");
  EXPECT_THROW(RunOneAreaForm(*session, 1), InputEnded);  // waiting for the answer
  EXPECT_EQ(ScreenText(9, 3, 19), "\xDA\xC4\xB4 Found Files \xC3");
  EXPECT_EQ(ScreenText(10, 5, 70),
            "Found GENERAL Would You Like To Rename, Erase or Leave? [R/e/l] : ");
  // Foreground 14 on background 1.
  EXPECT_EQ(ScreenAttr(11, 10), 0x1E);
}

// The name typed in lower case equals the stored one, so this is no change: no question comes up
// and TWITS.DAT keeps its bytes.
TEST_F(AreaFileChanges, SameNameRetypedAsksNothing) {
  bbs.WriteFile("Msgs/GENERAL.HDR", "headers");
  OpenSession();
  const std::string twits = bbs.ReadFile("TWITS.DAT");
  Keys().Push("Bgeneral\rQ");
  RunOneAreaForm(*session, 1);
  EXPECT_EQ(Areas()[0].FileName(), "GENERAL");
  EXPECT_EQ(Keys().Left(), 0u);  // "Q" ended the form, no question took it
  EXPECT_EQ(bbs.ReadFile("TWITS.DAT"), twits);
}

// With no GENERAL files on disk the new name is stored at once. A question would have ignored the
// final "Q" and then run out of keys.
TEST_F(AreaFileChanges, NoOldFilesNoQuestion) {
  RunForm("BCHAT\r");
  EXPECT_EQ(Areas()[0].FileName(), "CHAT");
  EXPECT_EQ(Keys().Left(), 0u);
}

// Files are renamed one by one. The existing CHAT.HDR blocks the header file, which stays under
// its old name, yet the .DAT file still moves and the record still changes. The single 2000 pause
// belongs to the one refusal.
TEST_F(AreaFileChanges, RenameRefusedShowsTheFileAndGoesOn) {
  bbs.WriteFile("Msgs/GENERAL.HDR", "old headers");
  bbs.WriteFile("Msgs/GENERAL.DAT", "texts");
  bbs.WriteFile("Msgs/CHAT.HDR", "someone else's headers");
  RunForm("BCHAT\rR");
  EXPECT_EQ(bbs.ReadFile("Msgs/CHAT.HDR"), "someone else's headers");
  EXPECT_EQ(bbs.ReadFile("Msgs/GENERAL.HDR"), "old headers");
  EXPECT_EQ(bbs.ReadFile("Msgs/CHAT.DAT"), "texts");
  EXPECT_EQ(Clock().Pauses(), std::vector<int>{2000});
  EXPECT_EQ(Areas()[0].FileName(), "CHAT");
}

TEST_F(AreaFileChanges, PathAndDirectory) {
  struct Case {
    const char* keys;
    const char* stored;
    const char* madeDir;  // host directory that must exist afterwards, or null
    std::vector<int> pauses;
  };
  // 7 characters plus 33 make 40, which fills the path completely.
  const std::string path40 = "C:\\BBS\\" + std::string(33, 'P');
  // The first C picks the path field and the rest is typed into it. Paths are stored in upper case
  // with one closing backslash, whether or not it was typed. Enter at the question creates the
  // directory just as Y does. An existing directory, or one whose parent is missing, costs a pause
  // of 1000. After \x19 the field is empty, so the backslash is stored alone.
  const Case cases[] = {
      {"CC:\\BBS\\ECHO\rY", "C:\\BBS\\ECHO\\", "ECHO", {}},
      {"Cc:\\bbs\\mail\\\r\r", "C:\\BBS\\MAIL\\", "MAIL", {}},
      {"CC:\\BBS\\NONE\rN", "C:\\BBS\\NONE\\", nullptr, {}},
      {"CC:\\BBS\\MSGS\rY", "C:\\BBS\\MSGS\\", nullptr, {1000}},          // "Nice Try"
      {"CC:\\NOWHERE\\DEEP\rY", "C:\\NOWHERE\\DEEP\\", nullptr, {1000}},  // "Problem"
      {"C\x19\rN", "\\", nullptr, {}},
  };
  for (const Case& c : cases) {
    const size_t pausesBefore = Clock().Pauses().size();
    RunForm(c.keys);
    EXPECT_EQ(Areas()[0].Path(), c.stored) << c.keys;
    EXPECT_EQ(Companions()[0].Path(), c.stored) << c.keys;
    if (c.madeDir) {
      EXPECT_TRUE(IsDir(c.madeDir)) << c.keys;
    }
    const std::vector<int>& pauses = Clock().Pauses();
    // Compares only the pauses this case added.
    EXPECT_EQ(std::vector<int>(pauses.begin() + long(pausesBefore), pauses.end()), c.pauses)
        << c.keys;
    session.reset();
    // Puts the numbered areas' own paths back, so the next case starts from a path that differs
    // from the one it types.
    WriteAreas(NumberedAreas(2));
  }
  // The loop checks directories that must exist; the one declined with N is checked here.
  EXPECT_FALSE(IsDir("NONE"));
  RunForm("C" + path40 + "\rN");
  EXPECT_EQ(Areas()[0].Path(), path40);  // no room for the backslash
}

// Enter on the untouched field keeps the path, and the "Q" that RunForm adds goes to the form, not
// to a question.
TEST_F(AreaFileChanges, UnchangedPathAsksNothing) {
  RunForm("C\r");
  EXPECT_EQ(Keys().Left(), 0u);
  EXPECT_EQ(Areas()[0].Path(), "C:\\OLD\\0\\");
}

}  // namespace

namespace {

// A file name another area's base already has (or the private mail base's)
// is refused before anything changes: the records, the settings table and
// every base file stay byte for byte.
TEST_F(AreaFileChanges, FileNameOfAnotherBaseIsRefused) {
  // Area 2 keeps its numbered name AREA1, which the second case below types.
  std::vector<AreaRecord> areas = NumberedAreas(3);
  areas[0].SetFileName("GENERAL");
  areas[2].SetFileName("chat");  // stored in lower case by another tool
  areas[2].SetDescription("|09Chat |15Corner");
  WriteAreas(areas);
  bbs.WriteFile("Msgs/GENERAL.HDR", "general headers");
  bbs.WriteFile("Msgs/CHAT.HDR", "chat headers");
  bbs.WriteFile("Msgs/EMAIL.HDR", "mail headers");
  struct Case {
    const char* typed;
    const char* usedBy;  // as the notice shows it
  };
  const Case cases[] = {{"chat", "Area 3:"}, {"AREA1", "Area 2:"}, {"email", "The Private Mail"}};
  for (const Case& c : cases) {
    OpenSession();
    // These copies are taken after the session opens, so only changes made by the form can make
    // them differ.
    const std::string mbases = bbs.ReadFile("Data/Mbases.Dat");
    const std::string companions = bbs.ReadFile("TARNBEK.DAT");
    const std::string twits = bbs.ReadFile("TWITS.DAT");
    const size_t pauses = Clock().Pauses().size();
    Keys().Push(std::string("B") + c.typed + "\rRQ");  // "R" would answer a rename question
    RunOneAreaForm(*session, 1);
    EXPECT_TRUE(bbs.ReadFile("Data/Mbases.Dat") == mbases) << c.typed;
    EXPECT_TRUE(bbs.ReadFile("TARNBEK.DAT") == companions) << c.typed;
    EXPECT_TRUE(bbs.ReadFile("TWITS.DAT") == twits) << c.typed;
    EXPECT_EQ(bbs.ReadFile("Msgs/GENERAL.HDR"), "general headers") << c.typed;
    EXPECT_EQ(bbs.ReadFile("Msgs/CHAT.HDR"), "chat headers") << c.typed;
    EXPECT_EQ(bbs.ReadFile("Msgs/EMAIL.HDR"), "mail headers") << c.typed;
    EXPECT_EQ(Clock().Pauses().size(), pauses + 1) << c.typed;  // the notice
    session.reset();
  }
  // The notice names the other area, as the list shows it.
  OpenSession();
  // Called without the form, so the notice can be read from the screen afterwards.
  Keys().Push("chat\r");
  CompanionRecord area = session->Companions.Read(0);
  ChangeFileName(*session, 0, area);
  // The record in memory must keep its old name too, not just the files.
  EXPECT_EQ(area.FileName(), "GENERAL");
  // The notice gives the name in upper case, although it was both typed and stored as "chat".
  EXPECT_EQ(ShownText(11, 12, 44), "File Name CHAT Is Used By Area 3:");
  EXPECT_EQ(ShownText(12, 12, 22), "Chat Corner");
}

}  // namespace
