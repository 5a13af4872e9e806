/*
 * Checks that a record file counts, reads and appends in whole records even when its length is not
 * a multiple of the record size.
 */
#include "console/record_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/platform/run_time_error.h"
#include "support/temp_dir.h"

namespace {

TEST(RecordFile, PartialTailIsNotARecordAndCannotBeRead) {
  TempDir dir;
  dir.WriteFile("Mbases.Dat", std::string(25, 'x'));  // two records of 10 and a cut one
  auto file = RecordFile::Open("MBASES.DAT", 10);
  ASSERT_TRUE(file);
  EXPECT_EQ(file->Count(), 2u);
  std::vector<uint8_t> image(10);
  file->Read(1, image);
  EXPECT_EQ(image, std::vector<uint8_t>(10, 'x'));
  // Records count from 0. Record 2 starts at byte 20 with only 5 bytes left, and record 3 would
  // start past the end; both must give the same error.
  for (uint32_t k : {2u, 3u}) {
    try {
      file->Read(k, image);
      ADD_FAILURE() << "record " << k << " read";
    } catch (const RunTimeError& error) {
      EXPECT_EQ(error.Number, DosError::kDiskReadError) << "record " << k;
    }
  }
}

TEST(RecordFile, AppendGoesAfterTheLastWholeRecord) {
  TempDir dir;
  dir.WriteFile("TARNBEK.DAT", std::string(15, 'x'));
  auto file = RecordFile::Open("TARNBEK.DAT", 10);
  ASSERT_TRUE(file);
  // The new record goes to byte 10, over the 5 stray bytes.
  file->Append(std::vector<uint8_t>(10, 'y'));
  file->Close();
  EXPECT_EQ(dir.ReadFile("TARNBEK.DAT"), std::string(10, 'x') + std::string(10, 'y'));
}

}  // namespace
