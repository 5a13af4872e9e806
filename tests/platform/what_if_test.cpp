// What-if mode: no descriptor the file layer opens can write, the disk keeps
// every byte and modification time, and the run reads its own changes back.
#include "console/platform/what_if_files.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "console/platform/dos_directory.h"
#include "console/platform/dos_files.h"
#include "console/text_file.h"
#include "support/temp_dir.h"

namespace {

// The time is compared along with the bytes, so that a rewrite with the same contents still shows
// as a change.
struct DiskState {
  std::string Bytes;
  int64_t ModifiedNs = 0;
  bool operator==(const DiskState&) const = default;
};

// Looks at the disk itself. A file that cannot be looked up gives the default state, no bytes and
// time 0. The time counts clock ticks on Windows and nanoseconds elsewhere, so a state is good
// only for comparing with another from the same system.
DiskState StateOf(const TempDir& dir, std::string_view rel) {
#ifdef _WIN32
  std::error_code error;
  const auto modified = std::filesystem::last_write_time(dir / rel, error);
  if (error) return {};
  return {dir.ReadFile(rel), int64_t(modified.time_since_epoch().count())};
#else
  struct stat st {};
  if (stat((dir / rel).c_str(), &st) != 0) return {};
  return {dir.ReadFile(rel), int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
#endif
}

// Reads through DosFile, so in what-if mode it sees the run's own changes, where StateOf sees what
// the disk holds.
std::string ReadAll(std::string_view dosPath) {
  auto file = DosFile::Open(dosPath, OpenMode::ReadOnly);
  if (!file) return "<missing>";
  std::string bytes(size_t(file->Size()), '\0');
  file->ReadAt(0, std::span(reinterpret_cast<uint8_t*>(bytes.data()), bytes.size()));
  return bytes;
}

std::span<const uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// gtest calls TearDown before it destroys the members, so what-if mode is already off when the
// TempDir goes.
class WhatIf : public testing::Test {
 protected:
  void SetUp() override { StartWhatIf(); }
  void TearDown() override { StopWhatIf(); }
  TempDir dir;
};

#ifndef _WIN32
// Every descriptor of this process that points into the tree, with its
// access mode. (On Windows the same is shown by a deny-write open:
// win32_files_test.cpp.)
std::vector<int> AccessModesInto(const std::string& root) {
  std::vector<int> modes;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    const auto target = std::filesystem::read_symlink(entry.path(), error);
    // The added "/" keeps out a neighbouring directory whose name merely begins with the root's
    // name.
    if (error || !target.string().starts_with(root + "/")) continue;
    const int fd = std::stoi(entry.path().filename().string());
    // A descriptor on a directory is no way to write a file, so it does not count.
    if (std::filesystem::is_directory(target)) continue;
    modes.push_back(fcntl(fd, F_GETFL) & O_ACCMODE);
  }
  return modes;
}

TEST_F(WhatIf, NoDescriptorCanWrite) {
  dir.WriteFile("A.DAT", "record");
  dir.WriteFile("MSGS/1.MSG", "message");
  std::vector<DosFile> open;
  for (OpenMode mode :
       {OpenMode::ReadWrite, OpenMode::ReadOnly, OpenMode::Append, OpenMode::Create}) {
    auto file = DosFile::Open("A.DAT", mode);
    ASSERT_TRUE(file) << int(mode);
    open.push_back(std::move(*file));
  }
  // Succeeds with no file on disk behind it, so it adds no descriptor to the count below.
  auto created = DosFile::Open("NEW.DAT", OpenMode::Create);
  ASSERT_TRUE(created);
  auto directory = DosDirectory::Open("MSGS\\");
  ASSERT_TRUE(directory);
  auto message = directory->OpenFile("1.MSG", OpenMode::ReadWrite);
  ASSERT_TRUE(message);
  // The links in /proc hold resolved paths. Without canonical, a temporary directory reached
  // through a symbolic link would match nothing.
  const std::vector<int> modes = AccessModesInto(std::filesystem::canonical(dir.Path()).string());
  // Five: the four opens of A.DAT and the one of 1.MSG. The exact count also fails if the search
  // finds no descriptors at all.
  EXPECT_EQ(modes, std::vector<int>(5, O_RDONLY));
  EXPECT_FALSE(std::filesystem::exists(dir / "NEW.DAT"));
}
#endif

TEST_F(WhatIf, ChangesAreReadBackAndNeverReachTheDisk) {
  std::string pattern(5000, '\0');
  for (size_t i = 0; i < pattern.size(); ++i) pattern[i] = char('a' + i % 26);
  dir.WriteFile("A.DAT", pattern);
  const DiskState before = StateOf(dir, "A.DAT");

  auto file = DosFile::Open("a.dat", OpenMode::ReadWrite);
  ASSERT_TRUE(file);
  // Bytes 4090 to 4099: with pages of 4096 bytes, six fall on the first page and four on the
  // second.
  file->WriteAt(4090, Bytes("0123456789"));  // across a page boundary
  file->Append(Bytes("END"));
  std::string want = pattern;
  want.replace(4090, 10, "0123456789");
  want += "END";
  EXPECT_EQ(ReadAll("A.DAT"), want);  // another open sees the same file

  // The cut at 100 also drops the changes made above it. The write at 200 then leaves a gap that
  // reads as zeros: 100 old bytes, 100 zeros and the "x", 201 in all.
  file->Truncate(100);
  file->WriteAt(200, Bytes("x"));
  EXPECT_EQ(ReadAll("A.DAT"), pattern.substr(0, 100) + std::string(100, '\0') + "x");
  file->Close();
  // Looked at after Close, so a write put off until then would show too.
  EXPECT_EQ(StateOf(dir, "A.DAT"), before);
}

TEST_F(WhatIf, CreatedAndErasedFilesExistOnlyForTheRun) {
  dir.WriteFile("OLD.DAT", "old");
  dir.MakeDirs("AREA");
  const DiskState before = StateOf(dir, "OLD.DAT");

  auto writer = TextWriter::Create("BULL.TXT");
  ASSERT_TRUE(writer);
  writer->WriteLine("first");
  writer->WriteLine("second");
  writer->Close();
  auto reader = TextReader::Open("bull.txt");
  ASSERT_TRUE(reader);
  std::string line;
  ASSERT_TRUE(reader->ReadLine(line));
  EXPECT_EQ(line, "first");
  EXPECT_FALSE(std::filesystem::exists(dir / "BULL.TXT"));
  EXPECT_EQ(EraseFile("BULL.TXT"), 0);
  EXPECT_EQ(ReadAll("BULL.TXT"), "<missing>");

  EXPECT_EQ(EraseFile("OLD.DAT"), 0);
  EXPECT_EQ(ReadAll("OLD.DAT"), "<missing>");
  EXPECT_EQ(EraseFile("OLD.DAT"), DosError::kFileNotFound);  // as the real erase says
  // Making an erased name again gives an empty file; the "old" still on disk must not shine
  // through.
  ASSERT_TRUE(DosFile::Open("OLD.DAT", OpenMode::Create));
  EXPECT_EQ(ReadAll("OLD.DAT"), "");

  // The rename answers 0 but is not read back: AREA keeps its name, so removing it two lines below
  // succeeds as well.
  EXPECT_EQ(RenameFile("AREA", "ZONE"), 0);
  EXPECT_EQ(MakeDirectory("NEWDIR"), 0);
  EXPECT_EQ(RemoveDirectory("AREA"), 0);
  EXPECT_EQ(StateOf(dir, "OLD.DAT"), before);
  EXPECT_TRUE(std::filesystem::is_directory(dir / "AREA"));
  EXPECT_FALSE(std::filesystem::exists(dir / "ZONE"));
  EXPECT_FALSE(std::filesystem::exists(dir / "NEWDIR"));
  // The refusals a real run would meet stay the same.
  EXPECT_EQ(EraseFile("NONE.DAT"), DosError::kFileNotFound);
  // RemoveDirectory("AREA") answered 0 above, yet the name is still taken, because the directory
  // is still on the disk.
  EXPECT_EQ(MakeDirectory("AREA"), DosError::kAccessDenied);
}

#ifndef _WIN32  // on Windows: the read-only attribute, in win32_files_test.cpp
TEST_F(WhatIf, ReadOnlyFileRefusesAWriteOpenAsARealRunWould) {
  dir.WriteFile("LOCKED.DAT", "x");
  // Mode 0444 does not stop root, so the open has to run unprivileged to meet a refusal. The
  // function there answers 0 for the expected error and 1 for anything else.
  chmod((dir / "LOCKED.DAT").c_str(), 0444);
  EXPECT_EQ(dir.RunUnprivileged([] {
    auto opened = DosFile::Open("LOCKED.DAT", OpenMode::ReadWrite);
    return !opened && opened.Error() == DosError::kAccessDenied ? 0 : 1;
  }),
            0);
}
#endif

// The turns a what-if open takes, as a real open would: for a file on disk,
// one the run erased, one only the run made, and a name that is free.
TEST(WhatIfOpens, TakeTheTurnsOfARealOpen) {
  enum class Before { OnDisk, ErasedByTheRun, MadeByTheRun, Nothing };
  struct Case {
    Before before;
    OpenMode mode;
    int error;
  };
  // CreateNew is refused wherever the run would see a file, be it on disk or its own, and succeeds
  // once the run has erased it. ReadWrite does not bring an erased file back.
  const Case cases[] = {
      {Before::OnDisk, OpenMode::ReadOnly, 0},
      {Before::OnDisk, OpenMode::Create, 0},
      {Before::OnDisk, OpenMode::CreateNew, DosError::kAccessDenied},
      {Before::ErasedByTheRun, OpenMode::ReadWrite, DosError::kFileNotFound},
      {Before::ErasedByTheRun, OpenMode::Create, 0},
      {Before::ErasedByTheRun, OpenMode::CreateNew, 0},
      {Before::MadeByTheRun, OpenMode::Append, 0},
      {Before::MadeByTheRun, OpenMode::Create, 0},
      {Before::MadeByTheRun, OpenMode::CreateNew, DosError::kAccessDenied},
      {Before::Nothing, OpenMode::ReadOnly, DosError::kFileNotFound},
      {Before::Nothing, OpenMode::Create, 0},
      {Before::Nothing, OpenMode::CreateNew, 0},
  };
  for (const Case& c : cases) {
    // A fresh object for each case, so that no name stays in Erased or Created for the next one.
    WhatIfFiles files;
    if (c.before == Before::ErasedByTheRun) files.Erased.insert("disk");
    if (c.before == Before::MadeByTheRun) files.Created.insert("new");
    // An erased file is still on the disk, so it takes the OpenDiskFile way, and its entry in
    // Erased is what makes it look missing.
    const bool onDisk = c.before == Before::OnDisk || c.before == Before::ErasedByTheRun;
    const int error =
        onDisk ? files.OpenDiskFile("disk", c.mode) : files.OpenNewFile("new", c.mode);
    EXPECT_EQ(error, c.error) << int(c.before) << " " << int(c.mode);
    // A file the run erased and then made again is no longer erased.
    if (c.before == Before::ErasedByTheRun) {
      // The failed ReadWrite open leaves the name erased; Create and CreateNew succeed and take it
      // out of the set.
      EXPECT_EQ(files.Erased.contains("disk"), c.error != 0) << int(c.mode);
    }
  }
}

}  // namespace
