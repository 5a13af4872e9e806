// Hostile area tags in AREAS.BBS: the tag goes into MBASES.DAT byte for
// byte, and the log keeps one line per imported area, its control bytes
// turned into blanks.
#include <string>

#include "bbsdata/settings_record.h"
#include "console/activity_log.h"
#include "posting/areas_bbs_import.h"
#include "support/bbs_job_test.h"
#include "support/temp_bbs_areas.h"

using namespace std::string_literals;

class HostileAreasBbs : public BbsJobTest {};

TEST_F(HostileAreasBbs, TagsKeepTheirBytesAndLogOneLineEach) {
  std::vector<AreaRecord> areas = {PatternedAreaRecord(0, "NEWBOARD"),
                                   PatternedAreaRecord(1, "NEWBOARD"),
                                   PatternedAreaRecord(2, "NEWBOARD")};
  WriteAreaFile(bbs, areas);
  // A lone CR ends a line, as in any DOS text file: "LF" is a path alone.
  bbs.WriteFile("Areas.Bbs",
                "Origin ! Sysop\r\n"
                "C:\\A\\ EVIL\x1b[2J\x07\0\xe9\r\n"s
                "C:\\B\\ CR\rLF\r\n"
                "C:\\C\\ \x1b]0;TITLE\x07\r\n");
  ImportAreasBbs(context, "AREAS.BBS");

  std::vector<AreaRecord> after = ReadAreaFile(bbs);
  ASSERT_EQ(after.size(), 3u);
  EXPECT_EQ(after[0].Description(), "EVIL\x1b[2J\x07\0\xe9"s);
  EXPECT_EQ(after[1].Description(), "CR");
  EXPECT_EQ(after[2].Description(), "\x1b]0;TITLE\x07");
  const std::string log = bbs.Log();
  EXPECT_EQ(log.substr(log.find("# ")),
            "# 09:03:07 Passed Over Line 1 (Not An Area Line)\r\n"
            "# 09:03:07 Imported EVIL [2J  \xe9\r\n"
            "# 09:03:07 Imported CR\r\n"
            "# 09:03:07 Passed Over Line 4 (No Tag)\r\n"
            "# 09:03:07 Imported  ]0;TITLE \r\n"
            "# 09:03:07 Imported 3 Lines, Passed Over 2\r\n");
}
