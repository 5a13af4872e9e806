/*
 * Checks that a file is written as a whole or not at all. The tests call WriteWholeFile with a DOS
 * name in a temporary directory, then look at the result code and the contents; many also list the
 * names there, which would show a temporary file left behind. Replace takes the place of an old
 * file, while OnlyIfAbsent gives way to it with kNameTaken. Permissions, links and a size limit
 * are tested off Windows, and a reader that blocks the rename on Windows.
 */
#include "console/platform/replace_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "console/platform/dos_files.h"
#include "console/platform/what_if.h"
#include "console/platform/write_refusal.h"
#include "support/temp_dir.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>

#include "support/fault_run.h"
#endif

namespace {

namespace fs = std::filesystem;

// A view and not a copy: the text must outlive the call that uses the bytes.
std::span<const uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// Lists the top level only, so a file inside Data shows as Data alone. The set makes the order in
// which the host lists entries irrelevant.
std::set<std::string> Names(const TempDir& dir) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir.Path())) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

TEST(WriteWholeFile, ReplacesTheOldFileAndLeavesNothingBesideIt) {
  TempDir dir;
  dir.WriteFile("tarnbek.dat", "the old companion records");
  EXPECT_EQ(WriteWholeFile("TARNBEK.DAT", Bytes("new"), Placing::Replace), 0);
  // The existing name is kept whatever its case; no temporary file stays.
  EXPECT_EQ(Names(dir), std::set<std::string>{"tarnbek.dat"});
  EXPECT_EQ(dir.ReadFile("tarnbek.dat"), "new");

  // Replace needs no old file, and empty contents are a success like any other.
  EXPECT_EQ(WriteWholeFile("FRESH.DAT", Bytes(""), Placing::Replace), 0);
  EXPECT_EQ(dir.ReadFile("FRESH.DAT"), "");
}

TEST(WriteWholeFile, OnlyIfAbsentKeepsAFileThatIsThere) {
  TempDir dir;
  dir.MakeDirs("Data");
  // The directory is found whatever its case, while the new file gets its name exactly as asked.
  EXPECT_EQ(WriteWholeFile("DATA\\MBASES.DA1", Bytes("copy"), Placing::OnlyIfAbsent), 0);
  EXPECT_EQ(dir.ReadFile("Data/MBASES.DA1"), "copy");
  EXPECT_EQ(WriteWholeFile("DATA\\MBASES.DA1", Bytes("other"), Placing::OnlyIfAbsent), kNameTaken);
  EXPECT_EQ(dir.ReadFile("Data/MBASES.DA1"), "copy");
  // A second directory named DATA beside Data would show here.
  EXPECT_EQ(Names(dir), std::set<std::string>{"Data"});
  EXPECT_EQ(fs::file_size(dir / "Data/MBASES.DA1"), 4u);
}

TEST(WriteWholeFile, RefusesWhatIsNoOrdinaryFileAndAMissingDirectory) {
  TempDir dir;
  dir.MakeDirs("TARNBEK.DAT");
  // The directory is empty and could be removed, but Replace must leave it alone.
  EXPECT_EQ(WriteWholeFile("TARNBEK.DAT", Bytes("x"), Placing::Replace), DosError::kAccessDenied);
  EXPECT_TRUE(fs::is_directory(dir / "TARNBEK.DAT"));
  EXPECT_EQ(WriteWholeFile("NOWHERE\\TARNBEK.DAT", Bytes("x"), Placing::Replace),
            DosError::kPathNotFound);
  EXPECT_EQ(Names(dir), std::set<std::string>{"TARNBEK.DAT"});
}

TEST(WriteWholeFile, WhatIfKeepsTheNewFileInMemory) {
  TempDir dir;
  dir.WriteFile("TARNBEK.DAT", "old");
  StartWhatIf();
  EXPECT_EQ(WriteWholeFile("TARNBEK.DAT", Bytes("new!"), Placing::Replace), 0);
  EXPECT_EQ(WriteWholeFile("TARNBEK.DAT", Bytes("x"), Placing::OnlyIfAbsent), kNameTaken);
  auto file = DosFile::Open("TARNBEK.DAT", OpenMode::ReadOnly);
  ASSERT_TRUE(file);
  std::vector<uint8_t> got(8);
  // ReadAt returns how many bytes it read, 4 of the 8 asked for. Cutting the vector to that keeps
  // the unused zeros out of the comparison.
  got.resize(file->ReadAt(0, got));
  file->Close();
  StopWhatIf();
  EXPECT_EQ(std::string(got.begin(), got.end()), "new!");
  EXPECT_EQ(dir.ReadFile("TARNBEK.DAT"), "old");
}

#ifdef _WIN32
// A reader that holds the old file without delete sharing keeps the new one
// from taking its name; once it lets go, the replace goes through.
TEST(WriteWholeFile, WaitsForAReaderThatHoldsTheOldFile) {
  TempDir dir;
  dir.WriteFile("TARNBEK.DAT", "old");
  auto reader = DosFile::Open("TARNBEK.DAT", OpenMode::ReadOnly);
  ASSERT_TRUE(reader);
  // The result is kept instead of asserted, because both outcomes are allowed. A refusal must
  // leave the old bytes, no temporary file and a reason that names the open handle.
  const int held = WriteWholeFile("TARNBEK.DAT", Bytes("new"), Placing::Replace);
  if (held != 0) {  // where the system cannot rename over a file held open
    EXPECT_EQ(held, DosError::kAccessDenied);
    EXPECT_EQ(dir.ReadFile("TARNBEK.DAT"), "old");
    EXPECT_EQ(Names(dir), std::set<std::string>{"TARNBEK.DAT"});
    EXPECT_NE(DescribeWriteRefusal("TARNBEK.DAT").Why.find("holds it open"), std::string::npos);
  }
  reader->Close();
  EXPECT_EQ(WriteWholeFile("TARNBEK.DAT", Bytes("new"), Placing::Replace), 0);
  EXPECT_EQ(dir.ReadFile("TARNBEK.DAT"), "new");
  EXPECT_EQ(Names(dir), std::set<std::string>{"TARNBEK.DAT"});
}

#else
// A /D on another node that opened TARNBEK.DAT before the rebuild reads the
// old file to its end; one that opens it after reads the new one.
TEST(WriteWholeFile, AReaderSeesTheOldFileOrTheNewNeverPart) {
  TempDir dir;
  const std::string oldBytes(4000, 'o'), newBytes(6000, 'n');
  dir.WriteFile("TARNBEK.DAT", oldBytes);
  auto before = DosFile::Open("TARNBEK.DAT", OpenMode::ReadOnly);
  ASSERT_TRUE(before);
  ASSERT_EQ(WriteWholeFile("TARNBEK.DAT", Bytes(newBytes), Placing::Replace), 0);
  // The room exceeds both lengths, so a mix of the two files or a wrong length would show: the
  // handle opened before the replace must give exactly its 4000 old bytes.
  std::vector<uint8_t> got(8000);
  got.resize(before->ReadAt(0, got));
  before->Close();
  EXPECT_EQ(std::string(got.begin(), got.end()), oldBytes);
  EXPECT_EQ(dir.ReadFile("TARNBEK.DAT"), newBytes);
}

TEST(WriteWholeFile, TheNewFileKeepsThePermissionsOfTheOld) {
  TempDir dir;
  dir.WriteFile("TARNBEK.DAT", "old");
  chmod((dir / "TARNBEK.DAT").c_str(), 0640);
  ASSERT_EQ(WriteWholeFile("TARNBEK.DAT", Bytes("new"), Placing::Replace), 0);
  struct stat st {};
  ASSERT_EQ(stat((dir / "TARNBEK.DAT").c_str(), &st), 0);
  // The mask drops the file type, which st_mode holds beside the permission bits.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST(WriteWholeFile, ALinkIsRefusedAndNotFollowed) {
  TempDir dir;
  dir.WriteFile("ELSEWHERE.DAT", "victim");
  fs::create_symlink("ELSEWHERE.DAT", dir / "TARNBEK.DAT");
  // Replacing the link would leave an ordinary file under its name, and following it would
  // overwrite ELSEWHERE.DAT. The two checks below rule out each.
  EXPECT_EQ(WriteWholeFile("TARNBEK.DAT", Bytes("x"), Placing::Replace), DosError::kAccessDenied);
  EXPECT_TRUE(fs::is_symlink(dir / "TARNBEK.DAT"));
  EXPECT_EQ(dir.ReadFile("ELSEWHERE.DAT"), "victim");
}

// A file the sysop's account may not write is not replaced either, though
// the directory would allow the rename.
TEST(WriteWholeFile, AFileThisUserMayNotWriteStays) {
  TempDir dir;
  dir.WriteFile("TARNBEK.DAT", "root's");
  // Anyone may rename in this directory, but only the owner may write the file, so the refusal has
  // to come from looking at the file's own permissions.
  chmod(dir.Path().c_str(), 0777);
  chmod((dir / "TARNBEK.DAT").c_str(), 0644);
  EXPECT_EQ(dir.RunUnprivileged(
                [] { return WriteWholeFile("TARNBEK.DAT", Bytes("x"), Placing::Replace); }),
            DosError::kAccessDenied);
  EXPECT_EQ(dir.ReadFile("TARNBEK.DAT"), "root's");
  EXPECT_EQ(Names(dir), std::set<std::string>{"TARNBEK.DAT"});

  // Only a number comes back from the unprivileged run, so all the conditions are folded into one
  // 0 or 1.
  const int described = dir.RunUnprivileged([] {
    WriteRefusal refusal = DescribeWriteRefusal("TARNBEK.DAT");
    bool ok = refusal.Exists && refusal.Owner == "root" && refusal.DirectoryOwner == "root" &&
              refusal.Why.find("rw-r--r--") != std::string::npos &&
              refusal.WhatToDo.find("sudo -u root") != std::string::npos;
    return ok ? 0 : 1;
  });
  EXPECT_EQ(described, 0);
}

TEST(WriteWholeFile, AFullDiskLeavesTheOldFileAndNoTemporary) {
  TempDir dir;
  dir.WriteFile("TARNBEK.DAT", "old");
  const std::string big(100000, 'b');
  // The size limit plays the full disk: 50000 is half of the 100000 bytes, so the write starts and
  // then fails part way, when a temporary file may already exist.
  EXPECT_EQ(RunWithFileSizeLimit(
                50000, [&] { return WriteWholeFile("TARNBEK.DAT", Bytes(big), Placing::Replace); }),
            DosError::kDiskWriteError);
  EXPECT_EQ(dir.ReadFile("TARNBEK.DAT"), "old");
  EXPECT_EQ(Names(dir), std::set<std::string>{"TARNBEK.DAT"});
}
#endif

}  // namespace
