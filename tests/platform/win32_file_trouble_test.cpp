// Why a file could not be used, on Windows (built and run only there, under
// wine in `make windows-check`): a file another program holds without
// sharing, the read-only attribute, a directory, a file that is not there.
#include <gtest/gtest.h>
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#undef RemoveDirectory

#include <string>

#include "console/platform/file_trouble.h"
#include "support/temp_dir.h"

namespace {

TEST(Win32FileTrouble, HeldReadOnlyDirectoryAndMissing) {
  TempDir dir;
  dir.WriteFile("HELD.DAT", "x");
  dir.WriteFile("LOCKED.DAT", "x");
  dir.MakeDirs("NEWS.TXT");
  ASSERT_TRUE(SetFileAttributesA((dir / "LOCKED.DAT").c_str(), FILE_ATTRIBUTE_READONLY));
  // Another program holds it and shares nothing.
  HANDLE held = CreateFileA((dir / "HELD.DAT").c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_EQ(DescribeFileTrouble("HELD.DAT", 5, FileUse::Write).Reason, "held by another program");
  CloseHandle(held);
  EXPECT_EQ(DescribeFileTrouble("LOCKED.DAT", 5, FileUse::Write).Reason, "read-only");
  EXPECT_EQ(DescribeFileTrouble("NEWS.TXT", 5, FileUse::Read).Reason,
            "not an ordinary file (a directory)");
  const FileTrouble missing = DescribeFileTrouble("GONE.DAT", 2, FileUse::Read);
  EXPECT_EQ(missing.Reason, "not found");
  EXPECT_NE(missing.Tried.find("GONE.DAT"), std::string::npos) << missing.Tried;
  EXPECT_EQ(DescribeFileTrouble("", 0, FileUse::Read).Reason, "no file name given");
  SetFileAttributesA((dir / "LOCKED.DAT").c_str(), FILE_ATTRIBUTE_NORMAL);
}

}  // namespace
