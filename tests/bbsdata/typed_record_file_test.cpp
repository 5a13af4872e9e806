#include "bbsdata/typed_record_file.h"

#include <gtest/gtest.h>

#include "bbsdata/area_record.h"
#include "support/temp_bbs_areas.h"
#include "support/temp_dir.h"

namespace {

// MBASES.DAT rewritten without two areas while another node appends: what
// it appended after the file was read moves down behind the new records,
// and the old records past them are cut off.
TEST(TypedRecordFile, RewriteKeepsWhatWasAppendedMeanwhile) {
  TempDir dir;
  const std::vector<AreaRecord> areas = NumberedAreas(7);
  struct Case {
    const char* what;
    uint32_t seen;  // the records when the caller read the file
    std::vector<size_t> want;
  };
  const Case cases[] = {
      {"nothing appended", 7, {1, 3, 4, 6}},
      {"two appended", 5, {1, 3, 4, 6, 5, 6}},
      {"as many kept as seen", 4, {1, 3, 4, 6, 4, 5, 6}},
  };
  for (const Case& c : cases) {
    dir.WriteFile("MBASES.DAT", RecordImages(areas));
    auto file = TypedRecordFile<AreaRecord>::Open("MBASES.DAT");
    ASSERT_TRUE(file);
    file->Rewrite({areas[1], areas[3], areas[4], areas[6]}, c.seen);
    file->Close();
    std::vector<AreaRecord> want;
    want.reserve(c.want.size());
    for (size_t k : c.want) want.push_back(areas[k]);
    EXPECT_EQ(dir.ReadFile("MBASES.DAT"), RecordImages(want)) << c.what;
  }
}

}  // namespace
