#include "console/record_lock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/platform/dos_files.h"
#include "console/platform/what_if.h"
#include "support/temp_dir.h"

namespace {

// Two handles on one file stand for two runs: a lock is held by a handle,
// so the second waits for the first as another process would.
class RecordLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.WriteFile("GENERAL.HDR", std::string(652, 'h'));
    first = DosFile::Open("GENERAL.HDR", OpenMode::ReadWrite);
    second = DosFile::Open("GENERAL.HDR", OpenMode::ReadWrite);
    ASSERT_TRUE(first && second);
  }
  TempDir dir;
  std::optional<DosFile> first, second;
};

TEST_F(RecordLockTest, ExclusiveKeepsOtherRunsOutUntilReleased) {
  RecordLock held = RecordLock::Take(*first, kPrivateLockBase + 1, LockKind::Exclusive);
  EXPECT_TRUE(held.Held());
  EXPECT_FALSE(RecordLock::TryTake(*second, kPrivateLockBase + 1, LockKind::Exclusive));
  EXPECT_FALSE(RecordLock::TryTake(*second, kPrivateLockBase + 1, LockKind::Shared));
  // Another record's byte is free.
  EXPECT_TRUE(RecordLock::TryTake(*second, kPrivateLockBase + 2, LockKind::Exclusive));
  held.Release();
  EXPECT_TRUE(RecordLock::TryTake(*second, kPrivateLockBase + 1, LockKind::Exclusive));
}

TEST_F(RecordLockTest, SharedLocksStandTogetherButNotBesideAnExclusiveOne) {
  std::optional<RecordLock> a = RecordLock::TryTake(*first, kPrivateLockBase, LockKind::Shared);
  std::optional<RecordLock> b = RecordLock::TryTake(*second, kPrivateLockBase, LockKind::Shared);
  EXPECT_TRUE(a && b);
  auto third = DosFile::Open("GENERAL.HDR", OpenMode::ReadWrite);
  ASSERT_TRUE(third);
  EXPECT_FALSE(RecordLock::TryTake(*third, kPrivateLockBase, LockKind::Exclusive));
  a->Release();
  b->Release();
  EXPECT_TRUE(RecordLock::TryTake(*third, kPrivateLockBase, LockKind::Exclusive));
}

// The BBS never meets the lock: the bytes of the file read and write as
// before through any other handle while a run holds its byte.
TEST_F(RecordLockTest, TheFileItselfStaysFreeForTheBbs) {
  RecordLock held = RecordLock::Take(*first, kPrivateLockBase, LockKind::Exclusive);
  std::vector<uint8_t> header(326);
  EXPECT_EQ(second->ReadAt(0, header), 326u);
  second->WriteAt(326, std::vector<uint8_t>(326, 'n'));
  EXPECT_EQ(dir.ReadFile("GENERAL.HDR"), std::string(326, 'h') + std::string(326, 'n'));
}

TEST_F(RecordLockTest, MovedLockIsReleasedOnce) {
  RecordLock held = RecordLock::Take(*first, kPrivateLockBase, LockKind::Exclusive);
  RecordLock moved = std::move(held);
  EXPECT_FALSE(held.Held());  // NOLINT(bugprone-use-after-move): the point of the test
  EXPECT_TRUE(moved.Held());
  EXPECT_FALSE(RecordLock::TryTake(*second, kPrivateLockBase, LockKind::Exclusive));
  moved = RecordLock();
  EXPECT_TRUE(RecordLock::TryTake(*second, kPrivateLockBase, LockKind::Exclusive));
}

// A what-if run writes nothing and holds every file read-only: it locks
// nothing and is not refused.
TEST(RecordLock, WhatIfRunLocksNothing) {
  TempDir dir;
  dir.WriteFile("EMAIL.HDR", std::string(326, 'h'));
  StartWhatIf();
  auto file = DosFile::Open("EMAIL.HDR", OpenMode::ReadWrite);
  ASSERT_TRUE(file);
  RecordLock none = RecordLock::Take(*file, kPrivateLockBase, LockKind::Exclusive);
  EXPECT_FALSE(none.Held());
  file->Close();
  StopWhatIf();
}

}  // namespace
