#include "bbsdata/settings_record.h"

#include <gtest/gtest.h>

#include "console/platform/run_time_error.h"
#include "support/temp_dir.h"

namespace {

TEST(SettingsFile, CreatedWithDefaults) {
  TempDir dir;
  SettingsFile settings = SettingsFile::Load("TWITS.DAT");
  settings.Close();
  const std::string bytes = dir.ReadFile("TWITS.DAT");
  ASSERT_EQ(bytes.size(), SettingsRecord::Size);
  std::string want(SettingsRecord::Size, '\0');
  // Every table entry free: empty name, "Scan For Twits" Yes, days 0.
  for (size_t k = 0; k < 1024; ++k) want[390 + 12 * k + 9] = 1;
  EXPECT_EQ(bytes, want);
}

TEST(SettingsFile, SaveKeepsTheReservedBlockAndTheTailOfALongerFile) {
  TempDir dir;
  std::string image(SettingsRecord::Size, '\0');
  for (size_t i = 0; i < image.size(); ++i) image[i] = char(i * 7 + 3);
  image[12934] = 4;  // the log file name: 4 characters
  dir.WriteFile("TWITS.DAT", image + "TAIL BEYOND THE RECORD");
  SettingsFile settings = SettingsFile::Load("TWITS.DAT");
  EXPECT_EQ(settings.Record().LogFileName(), image.substr(12935, 4));
  settings.Record().SetTwitName(2, "FLAME WARRIOR");
  settings.Record().SetLogToggle(4, 1);
  settings.Save();
  settings.Close();

  std::string want = image;
  want[74] = 13;
  want.replace(75, 13, "FLAME WARRIOR");
  want[12951] = 1;
  EXPECT_EQ(dir.ReadFile("TWITS.DAT"), want + "TAIL BEYOND THE RECORD");
}

// A counter saved alone: its two bytes go to the file, in place; what
// another node wrote elsewhere in the record meanwhile stays; a counter that
// did not change is not written at all.
TEST(SettingsFile, SaveTwitCountWritesOnlyThatCounter) {
  TempDir dir;
  std::string image(SettingsRecord::Size, '\0');
  for (size_t i = 0; i < image.size(); ++i) image[i] = char(i * 11 + 5);
  dir.WriteFile("TWITS.DAT", image);
  SettingsFile settings = SettingsFile::Load("TWITS.DAT");
  std::string other = image;
  other.replace(0, 9, "\x08NEW TWIT");  // slot 0's name, changed on another node
  other[370 + 2 * 4] = 'x';             // and slot 4's counter
  dir.WriteFile("TWITS.DAT", other);

  settings.Record().SetTwitCount(3, 300);
  settings.SaveTwitCount(3);
  settings.SaveTwitCount(4);  // unchanged here: not written
  settings.Close();

  std::string want = other;
  want[376] = char(300 & 0xFF);
  want[377] = char(300 >> 8);
  EXPECT_EQ(dir.ReadFile("TWITS.DAT"), want);
}

// A save writes what this run changed and nothing else: a twit name another
// node's menu saved meanwhile survives, and a page torn by a crash can only
// be one that was meant to change.
TEST(SettingsFile, SaveWritesOnlyTheBytesThatChanged) {
  TempDir dir;
  std::string image(SettingsRecord::Size, '\0');
  for (size_t i = 0; i < image.size(); ++i) image[i] = char(i * 13 + 1);
  dir.WriteFile("TWITS.DAT", image);
  SettingsFile settings = SettingsFile::Load("TWITS.DAT");
  std::string other = image;
  other.replace(size_t{37} * 6, 10, "\x09OTHER ONE");  // slot 6's name, saved on another node
  dir.WriteFile("TWITS.DAT", other);

  settings.Record().SetLogToggle(2, 0);
  settings.Record().SetTwitCount(7, 45);
  settings.Save();
  settings.Save();  // nothing changed since: nothing written
  settings.Close();

  std::string want = other;
  want[12949] = 0;
  want[370 + 14] = 45;
  want[370 + 15] = 0;
  EXPECT_EQ(dir.ReadFile("TWITS.DAT"), want);
}

TEST(SettingsFile, ShortFileIsARunTimeError) {
  TempDir dir;
  dir.WriteFile("TWITS.DAT", std::string(100, 'x'));
  try {
    SettingsFile::Load("TWITS.DAT");
    ADD_FAILURE() << "a short TWITS.DAT must not load";
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.Number, DosError::kDiskReadError);
  }
  EXPECT_EQ(dir.ReadFile("TWITS.DAT"), std::string(100, 'x'));
}

}  // namespace
