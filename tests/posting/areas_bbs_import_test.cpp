/*
 * Checks the import of AREAS.BBS, from single lines up to the whole job. ParseAreasBbsLine splits
 * a line into path and tag, and HasAreaLineForm tells an area line from the free text of an origin
 * line at the top of the file. ImportAreasBbs then puts each accepted line into the next record of
 * MBASES.DAT whose file name is NEWBOARD. The job tests compare records, log lines and the closing
 * notice, so a line that is passed over must be accounted for as well as one that is imported.
 */
#include "posting/areas_bbs_import.h"

#include <optional>

#include "bbsdata/settings_record.h"
#include "console/activity_log.h"
#include "support/bbs_job_test.h"
#include "support/screen_text.h"
#include "support/temp_bbs_areas.h"

namespace {

TEST(AreasBbsLine, PathAndTag) {
  struct Case {
    std::string_view line;
    std::optional<std::pair<std::string_view, std::string_view>> want;
  };
  const std::string long40(40, 'P');
  const Case cases[] = {
      {"C:\\FIDO\\GENERAL\\ GENERAL", {{"C:\\FIDO\\GENERAL\\", "GENERAL"}}},
      {"C:\\FIDO\\GENERAL  GENERAL  1:100/200 1:100/201", {{"C:\\FIDO\\GENERAL\\", "GENERAL"}}},
      {"/var/fido/chat/ CHAT", {{"/var/fido/chat/", "CHAT"}}},
      {"/var/fido/chat CHAT", {{"/var/fido/chat\\", "CHAT"}}},
      {" NOPATH", {{"", "NOPATH"}}},
      {"C:\\A\tTAB\t1:2/3", {{"C:\\A\\", "TAB"}}},  // tabs separate as blanks do
      {"C:\\A \t TAG", {{"C:\\A\\", "TAG"}}},
      {"C:\\ALONE", std::nullopt},
      {"C:\\ALONE   ", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"\t\t", std::nullopt},
  };
  for (const Case& c : cases) {
    std::optional<AreasBbsLine> got = ParseAreasBbsLine(c.line);
    // Presence is asserted first, because the lines below read both optionals.
    ASSERT_EQ(got.has_value(), c.want.has_value()) << c.line;
    if (!got) continue;
    EXPECT_EQ(got->Path, c.want->first) << c.line;
    EXPECT_EQ(got->Tag, c.want->second) << c.line;
  }
}

TEST(AreasBbsLine, LongWordsAreCutTo40) {
  // 3 + 41 + 1 characters make 45. The cut to 40 drops four P and the closing backslash, and the
  // backslash is not put back because the field is already full.
  const std::string path45 = "C:\\" + std::string(41, 'P') + "\\";
  auto got = ParseAreasBbsLine(path45 + " " + std::string(45, 'T'));
  ASSERT_TRUE(got);
  EXPECT_EQ(got->Path, path45.substr(0, 40));
  EXPECT_EQ(got->Tag, std::string(40, 'T'));
  // A path of 40 without a separator has no room for one.
  const std::string path40 = "C:\\" + std::string(37, 'P');
  EXPECT_EQ(ParseAreasBbsLine(path40 + " TAG")->Path, path40);
}

// Which first lines are taken as areas rather than as the origin line: a
// path with a separator or a drive, then a tag; never a comment, even one
// that reads like an area line.
TEST(AreasBbsLine, AreaLineForm) {
  // A drive letter with a colon is enough of a path, as D: shows. The origin text has two words
  // and would parse as path and tag, so only this form test keeps it out. The line ";:2 ;:2 " has
  // its colon where a drive has one, and is still a comment.
  const std::pair<const char*, bool> cases[] = {
      {"C:\\FIDO\\ONE\\ ONE", true},
      {"/fido/one/ ONE", true},
      {"D: ONE", true},
      {"Quiet Harbour ! Eliza Quay", false},
      {"C:\\FIDO\\ALONE\\", false},
      {" C:\\FIDO\\ONE\\ ONE", false},
      {";C:\\FIDO\\ONE\\ ONE", false},
      {";:2 ;:2 ", false},
      {"", false},
  };
  for (const auto& [line, form] : cases) EXPECT_EQ(HasAreaLineForm(line), form) << line;
}

class AreasBbsImport : public BbsJobTest {
 protected:
  // Records 0..n-1, placeholders where asked.
  std::vector<AreaRecord> Areas(int n, std::initializer_list<int> placeholders) {
    // The file name NEWBOARD is all that marks a placeholder; the other bytes keep their pattern,
    // so that a stray write shows up in a comparison of Raw.
    std::vector<AreaRecord> areas;
    areas.reserve(size_t(n));
    for (int k = 0; k < n; ++k) areas.push_back(PatternedAreaRecord(k, "AREA" + std::to_string(k)));
    for (int k : placeholders) areas[size_t(k)].SetFileName("NEWBOARD");
    return areas;
  }
  // The placeholder as the import should leave it: three fields changed.
  static AreaRecord Filled(AreaRecord area, std::string_view tag, std::string_view path) {
    // The description takes the whole tag, while the file name takes its first 8 characters:
    // FIDO_GENERAL_CHAT is stored as FIDO_GEN. All other bytes must stay as they were.
    area.SetDescription(tag);
    area.SetFileName(tag.substr(0, 8));
    area.SetPath(path);
    return area;
  }
  // The log's lines without their time stamps.
  std::vector<std::string> UntimedLines() const {
    std::vector<std::string> lines;
    std::string log = bbs.Log();
    for (size_t at = 0; at < log.size();) {
      size_t end = log.find("\r\n", at);
      if (end == std::string::npos) end = log.size();
      std::string line = log.substr(at, end - at);
      // In "# 09:03:07 Imported ONE" the time and its blank take positions 2 to 10, so erasing 9
      // characters from position 2 leaves "# Imported ONE". Lines of another shape are kept whole.
      if (line.size() > 11 && line[1] == ' ' && line[4] == ':') line.erase(2, 9);
      lines.push_back(line);
      at = end + 2;
    }
    return lines;
  }
  void Import(std::string_view text) {
    // The file is written as Areas.Bbs but asked for as AREAS.BBS, so these tests also rely on a
    // lookup that ignores case.
    bbs.WriteFile("Areas.Bbs", text);
    ImportAreasBbs(context, "AREAS.BBS");
  }
};

// Two placeholders among nine records meet three area lines. GENERAL goes to record 3 and LINUX to
// record 7, while EXTRA finds none left. With the origin line and the comment, 2 imported and 3
// passed over account for all five lines.
TEST_F(AreasBbsImport, FillsPlaceholdersInFileOrder) {
  std::vector<AreaRecord> before = Areas(9, {3, 7});
  WriteAreaFile(bbs, before);
  Import(
      "Default origin ! Sysop Name\r\n"
      "C:\\FIDO\\GENERAL\\ FIDO_GENERAL_CHAT 1:100/200\r\n"
      "; a comment between two area lines\r\n"
      "C:\\FIDO\\LINUX LINUX\r\n"
      "C:\\FIDO\\EXTRA\\ EXTRA\r\n");
  std::vector<AreaRecord> after = ReadAreaFile(bbs);
  ASSERT_EQ(after.size(), 9u);
  std::vector<AreaRecord> want = before;
  want[3] = Filled(before[3], "FIDO_GENERAL_CHAT", "C:\\FIDO\\GENERAL\\");
  want[7] = Filled(before[7], "LINUX", "C:\\FIDO\\LINUX\\");
  // Comparing every record in full shows that the seven others, and the untouched fields of the
  // two filled ones, are unchanged.
  for (size_t k = 0; k < want.size(); ++k) EXPECT_EQ(after[k].Raw, want[k].Raw) << k;
  EXPECT_EQ(after[3].FileName(), "FIDO_GEN");
  EXPECT_EQ(after[3].Description(), "FIDO_GENERAL_CHAT");
  EXPECT_EQ(bbs.Log().substr(bbs.Log().find("# ")),
            "# 09:03:07 Passed Over Line 1 (Not An Area Line)\r\n"
            "# 09:03:07 Imported FIDO_GENERAL_CHAT\r\n"
            "# 09:03:07 Passed Over Line 3 (Comment)\r\n"
            "# 09:03:07 Imported LINUX\r\n"
            "# 09:03:07 Passed Over Line 5 (No Placeholder Left): EXTRA\r\n"
            "# 09:03:07 Imported 2 Lines, Passed Over 3\r\n");
  // Nothing is shown while importing; the notice at the end has the counts.
  EXPECT_EQ(Clock().Pauses(), std::vector<int>{2000});
  EXPECT_EQ(ScreenText(11, 18, 49), "Imported 2 Lines, Passed Over 3.");
}

// How AREAS.BBS files begin: with the classic origin line, with comments
// before it, with no origin line at all, with tabs between the fields, and
// with more area lines than placeholders. Two placeholders wait.
TEST_F(AreasBbsImport, OpeningsOfTheFile) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::string> tags;  // the two placeholders afterwards
    std::vector<std::string> log;   // the "#" lines, without the time
  };
  const std::string one = "C:\\FIDO\\ONE\\ ONE\r\n", two = "C:\\FIDO\\TWO\\ TWO\r\n";
  // Comments and empty lines at the top do not stand for the origin line, so the form test still
  // applies to the line after them. An area line in first place is imported, not skipped as an
  // origin. Reading goes on after the last placeholder is filled, so that surplus lines are logged
  // and counted too.
  const Case cases[] = {
      {"origin first",
       "Quiet Harbour ! Eliza Quay\r\n" + one + two,
       {"ONE", "TWO"},
       {"Passed Over Line 1 (Not An Area Line)", "Imported ONE", "Imported TWO",
        "Imported 2 Lines, Passed Over 1"}},
      {"comment, then origin",
       "; made by the tosser\r\n\r\nQuiet Harbour ! Eliza Quay\r\n" + one + two,
       {"ONE", "TWO"},
       {"Passed Over Line 1 (Comment)", "Passed Over Line 2 (No Tag)",
        "Passed Over Line 3 (Not An Area Line)", "Imported ONE", "Imported TWO",
        "Imported 2 Lines, Passed Over 3"}},
      {"comment, then an area",
       "; made by the tosser\r\n" + one + two,
       {"ONE", "TWO"},
       {"Passed Over Line 1 (Comment)", "Imported ONE", "Imported TWO",
        "Imported 2 Lines, Passed Over 1"}},
      {"an area first",
       one + two,
       {"ONE", "TWO"},
       {"Imported ONE", "Imported TWO", "Imported 2 Lines, Passed Over 0"}},
      {"tabs",
       "C:\\FIDO\\ONE\\\tONE\t1:2/3\r\nC:\\FIDO\\TWO\t\tTWO\r\n",
       {"ONE", "TWO"},
       {"Imported ONE", "Imported TWO", "Imported 2 Lines, Passed Over 0"}},
      {"surplus lines",
       one + "C:\\FIDO\\ALONE\\\r\n" + two + "C:\\FIDO\\SIX\\ SIX\r\n; the end\r\n",
       {"ONE", "TWO"},
       {"Imported ONE", "Passed Over Line 2 (No Tag)", "Imported TWO",
        "Passed Over Line 4 (No Placeholder Left): SIX", "Passed Over Line 5 (Comment)",
        "Imported 2 Lines, Passed Over 3"}},
  };
  for (const Case& c : cases) {
    // Each row needs fresh placeholders and an empty log, as the rows share one tree and the
    // previous import has filled both records.
    WriteAreaFile(bbs, Areas(3, {0, 2}));
    bbs.WriteFile("TARNBEK.LOG", "");
    Import(c.text);
    std::vector<AreaRecord> after = ReadAreaFile(bbs);
    EXPECT_EQ(after[0].Description(), c.tags[0]) << c.what;
    EXPECT_EQ(after[2].Description(), c.tags[1]) << c.what;
    EXPECT_EQ(after[2].Path(), "C:\\FIDO\\TWO\\") << c.what;
    std::vector<std::string> log;
    for (const std::string& line : UntimedLines()) {
      if (line.starts_with("# ")) log.push_back(line.substr(2));
    }
    EXPECT_EQ(log, c.log) << c.what;
  }
}

TEST_F(AreasBbsImport, CommentsBeforeTheOriginLineDoNotLetItIn) {
  WriteAreaFile(bbs, Areas(2, {0, 1}));
  Import(
      "; Written by a modern tosser\n"
      ";\n"
      "\n"
      "Default origin ! Sysop Name\n"
      "C:\\FIDO\\ONE\\ ONE\n"
      "C:\\FIDO\\TWO\\ TWO\n");
  std::vector<AreaRecord> after = ReadAreaFile(bbs);
  EXPECT_EQ(after[0].Description(), "ONE");
  EXPECT_EQ(after[1].Description(), "TWO");
}

// The line " NOPATH" begins with a blank, which HasAreaLineForm turns down, yet it is imported.
// The form test is therefore over by then, and a tag is all that a later line needs.
TEST_F(AreasBbsImport, LinesWithoutATagUseNoPlaceholder) {
  WriteAreaFile(bbs, Areas(2, {0, 1}));
  Import(
      "Origin\r\n"
      "\r\n"
      "C:\\FIDO\\ALONE\\\r\n"
      " NOPATH\r\n"
      "   \r\n"
      "C:\\FIDO\\TWO\\ TWO\r\n");
  std::vector<AreaRecord> after = ReadAreaFile(bbs);
  EXPECT_EQ(after[0].Description(), "NOPATH");
  EXPECT_EQ(after[0].Path(), "");  // an empty path stays empty
  EXPECT_EQ(after[1].Description(), "TWO");
}

TEST_F(AreasBbsImport, MorePlaceholdersThanLinesLeavesTheRest) {
  std::vector<AreaRecord> before = Areas(3, {0, 1, 2});
  WriteAreaFile(bbs, before);
  Import("Origin\r\nC:\\A\\ ONE\r\n");
  std::vector<AreaRecord> after = ReadAreaFile(bbs);
  EXPECT_EQ(after[0].Description(), "ONE");
  EXPECT_EQ(after[1].Raw, before[1].Raw);
  EXPECT_EQ(after[2].Raw, before[2].Raw);
}

// The comparison with NEWBOARD is exact: the record named in lower case counts as a real area and
// keeps every byte.
TEST_F(AreasBbsImport, OnlyExactNewboardIsAPlaceholder) {
  std::vector<AreaRecord> before = Areas(2, {1});
  before[0].SetFileName("newboard");
  WriteAreaFile(bbs, before);
  Import("Origin\r\nC:\\A\\ GENERAL\r\n");
  std::vector<AreaRecord> after = ReadAreaFile(bbs);
  EXPECT_EQ(after[0].Raw, before[0].Raw);
  EXPECT_EQ(after[1].Description(), "GENERAL");
}

// There is no check for duplicates. Record 0 already has the file name GENERAL, and record 1 still
// gets the same one.
TEST_F(AreasBbsImport, ExistingTagsAreImportedAgain) {
  std::vector<AreaRecord> before = Areas(2, {1});
  before[0].SetFileName("GENERAL");
  WriteAreaFile(bbs, before);
  Import("Origin\r\nC:\\A\\ GENERAL\r\n");
  EXPECT_EQ(ReadAreaFile(bbs)[1].FileName(), "GENERAL");
}

TEST_F(AreasBbsImport, MissingAreasBbsIsReported) {
  std::vector<AreaRecord> before = Areas(1, {0});
  WriteAreaFile(bbs, before);
  ImportAreasBbs(context, "NOFILE.BBS");
  EXPECT_EQ(ScreenText(12, 23, 54), "Invalid Or Missing NOFILE.BBS...");
  EXPECT_EQ(Clock().Pauses(), std::vector<int>{2000});
  EXPECT_EQ(ReadAreaFile(bbs)[0].Raw, before[0].Raw);
}

// AREAS.BBS is present, so the window must name the other file. The job also must not create
// MBASES.DAT on its own.
TEST_F(AreasBbsImport, MissingMbasesDatIsReported) {
  bbs.WriteFile("Areas.Bbs", "Origin\r\nC:\\A\\ ONE\r\n");
  ImportAreasBbs(context, "AREAS.BBS");
  EXPECT_EQ(ScreenText(12, 23, 54), "Invalid Or Missing MBASES.DAT...");
  EXPECT_FALSE(bbs.Exists("Data/Mbases.Dat"));
}

}  // namespace
