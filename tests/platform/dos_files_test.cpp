/*
 * Runs the DOS file layer against real files in a temporary directory and checks that host results
 * come back as DOS error numbers. Failures reach the caller in two ways, and both are covered: an
 * open or a directory operation returns its error, while a read, write or close on an opened file
 * throws RunTimeError. Small helpers turn either way into a plain number, with 0 for success, so
 * that expectations can sit in tables. Some checks look past the layer at the host itself, through
 * /proc/self/fd, permission bits and the file size limit, so they need Linux.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "console/platform/dos_files.h"
#include "support/temp_dir.h"

namespace {

// Bytes counting up from `first` and wrapping after 255: Pattern(5, 0x80) is 80 81 82 83 84 in
// hex.
std::vector<uint8_t> Pattern(size_t size, uint8_t first = 1) {
  std::vector<uint8_t> bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = uint8_t(first + i);
  return bytes;
}

// Folds an open into one number, 0 when it succeeded. The opened file lives only as long as the
// call, so table rows don't hold each other's files open.
int OpenError(std::string_view path, OpenMode mode) {
  auto file = DosFile::Open(path, mode);
  return file ? 0 : file.Error();
}

TEST(DosFile, OpenFailuresCarryDosNumbers) {
  TempDir dir;
  dir.WriteFile("Msgs/Old.Hdr", "x");
  struct Case {
    std::string_view path;
    OpenMode mode;
    int want;
  };
  for (const Case& c : {
           // The one row that succeeds: it shows that Msgs/Old.Hdr is found whatever the case, so
           // the failures below come from what is missing or is a directory.
           Case{"MSGS\\OLD.HDR", OpenMode::ReadWrite, 0},
           Case{"MSGS\\NEW.HDR", OpenMode::ReadWrite, DosError::kFileNotFound},
           Case{"MSGS\\NEW.HDR", OpenMode::ReadOnly, DosError::kFileNotFound},
           Case{"MSGS\\NEW.HDR", OpenMode::Append, DosError::kFileNotFound},
           Case{"NOPE\\OLD.HDR", OpenMode::ReadOnly, DosError::kPathNotFound},
           Case{"NOPE\\OLD.HDR", OpenMode::Create, DosError::kPathNotFound},
           Case{"MSGS", OpenMode::ReadOnly, DosError::kAccessDenied},
           Case{"MSGS", OpenMode::Create, DosError::kAccessDenied},
       }) {
    EXPECT_EQ(OpenError(c.path, c.mode), c.want) << c.path << " mode " << int(c.mode);
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "Msgs/NEW.HDR"));  // only Create makes files
}

// The status flags of every descriptor of this process open on `path`.
std::vector<int> StatusFlagsOf(const std::string& path) {
  std::vector<int> flags;
  // The links in /proc/self/fd hold resolved paths, so the wanted path must be resolved too before
  // the two can be compared.
  const auto wanted = std::filesystem::canonical(path);
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    // A descriptor can vanish between the listing and this call, or stand for a pipe or socket;
    // neither matches, and both are passed over. `error` is read only after the call has set it.
    if (std::filesystem::read_symlink(entry.path(), error) != wanted || error) continue;
    flags.push_back(fcntl(std::stoi(entry.path().filename().string()), F_GETFL));
  }
  return flags;
}

// An ordinary file is opened without blocking (a FIFO in its place must not
// hang the run) and then blocks again for its reads and writes; an append
// handle still appends.
TEST(DosFile, OrdinaryFileBlocksAgainAfterTheOpen) {
  TempDir dir;
  dir.WriteFile("LOG.TXT", "x");
  for (OpenMode mode : {OpenMode::ReadOnly, OpenMode::ReadWrite, OpenMode::Append}) {
    auto file = DosFile::Open("LOG.TXT", mode);
    ASSERT_TRUE(file) << int(mode);
    const std::vector<int> flags = StatusFlagsOf(dir / "LOG.TXT");
    // Exactly one, because each pass closes its file at the end; it also guards the flags[0]
    // below.
    ASSERT_EQ(flags.size(), 1u) << int(mode);
    EXPECT_EQ(flags[0] & O_NONBLOCK, 0) << int(mode);
    EXPECT_EQ((flags[0] & O_APPEND) != 0, mode == OpenMode::Append) << int(mode);
    // The access mode is a field of its own, not a single bit, hence the mask. An append handle is
    // expected to be open for reading as well.
    EXPECT_EQ(flags[0] & O_ACCMODE, mode == OpenMode::ReadOnly ? O_RDONLY : O_RDWR);
    file->Close();
  }
}

TEST(DosFile, ReadOnlyFileRefusesWriteOpen) {
  TempDir dir;
  dir.WriteFile("LOCKED.DAT", "x");
  std::filesystem::permissions(dir / "LOCKED.DAT", std::filesystem::perms::owner_read |
                                                       std::filesystem::perms::group_read |
                                                       std::filesystem::perms::others_read);
  // Root passes over permission bits, so the open has to run without privileges for the refusal to
  // show.
  EXPECT_EQ(dir.RunUnprivileged([] { return OpenError("LOCKED.DAT", OpenMode::ReadWrite); }),
            DosError::kAccessDenied);
  EXPECT_EQ(dir.RunUnprivileged([] { return OpenError("LOCKED.DAT", OpenMode::ReadOnly); }), 0);
}

TEST(DosFile, ReadsAndWritesAtOffsets) {
  TempDir dir;
  auto file = DosFile::Open("Records.Dat", OpenMode::Create);
  ASSERT_TRUE(file);
  EXPECT_EQ(file->Name(), "Records.Dat");
  file->WriteAt(0, Pattern(10));
  file->WriteAt(20, Pattern(5, 0x80));
  EXPECT_EQ(file->Size(), 25u);

  // The filler is neither pattern nor zero, so bytes that a read failed to fill would show in the
  // comparisons below.
  std::vector<uint8_t> buffer(10, 0xEE);
  EXPECT_EQ(file->ReadAt(20, buffer), 5u);  // short only at the end of the file
  EXPECT_EQ(std::vector<uint8_t>(buffer.begin(), buffer.begin() + 5), Pattern(5, 0x80));
  EXPECT_EQ(file->ReadAt(10, buffer), 10u);
  EXPECT_EQ(buffer, std::vector<uint8_t>(10, 0));  // the gap reads as zeros
  EXPECT_EQ(file->ReadAt(100, buffer), 0u);

  file->Append(Pattern(3));
  // The append made 28 bytes; cutting to 12 leaves the ten pattern bytes and two zeros of the gap,
  // so the later "AB" lands at offset 12.
  file->Truncate(12);
  EXPECT_EQ(file->Size(), 12u);
  file->Close();
  EXPECT_EQ(dir.ReadFile("Records.Dat").size(), 12u);

  // Appending to an existing file, another handle's way.
  auto log = DosFile::Open("RECORDS.DAT", OpenMode::Append);
  ASSERT_TRUE(log);
  log->Append(Pattern(2, 'A'));
  log->Close();
  EXPECT_EQ(dir.ReadFile("Records.Dat").substr(12), "AB");
}

// The number of the RunTimeError thrown, or 0 when nothing was thrown; an exception of another
// type passes through.
int ErrorNumber(const std::function<void()>& operation) {
  try {
    operation();
  } catch (const RunTimeError& error) {
    return error.Number;
  }
  return 0;
}

TEST(DosFile, FailuresAfterTheOpenThrow) {
  TempDir dir;
  dir.WriteFile("TEXT.TXT", "abc");
  auto file = DosFile::Open("TEXT.TXT", OpenMode::ReadOnly);
  ASSERT_TRUE(file);
  // DOS said "access denied" for a write through a handle opened to read.
  EXPECT_EQ(ErrorNumber([&] { file->WriteAt(0, Pattern(1)); }), DosError::kAccessDenied);
  file->Close();
  std::vector<uint8_t> buffer(1);
  EXPECT_EQ(ErrorNumber([&] { file->ReadAt(0, buffer); }), DosError::kFileNotOpen);
  EXPECT_EQ(ErrorNumber([&] { file->Close(); }), DosError::kFileNotOpen);

  // The address shown to the user is the caller's place, not the layer's.
  auto here = std::source_location::current();
  try {
    file->ReadAt(0, buffer, here);
    ADD_FAILURE() << "no error";
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.Address, RunTimeError::AddressOf(here));
    EXPECT_NE(std::string(error.what()).find("TEXT.TXT"), std::string::npos) << error.what();
  }
}

// Lowers the largest file this process may write, for the life of the guard.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_);
    rlimit lower = old_;
    // Only the soft limit is lowered. The hard limit stays, so the destructor can raise the soft
    // one again without privileges.
    lower.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &lower);
  }
  ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &old_); }

 private:
  rlimit old_{};
};

TEST(DosFile, FileTooLargeIsDiskWriteError) {
  TempDir dir;
  auto file = DosFile::Open("BIG.DAT", OpenMode::Create);
  ASSERT_TRUE(file);
  // Carried out of the block so that the text is checked once the limit, which holds for the whole
  // process, is restored.
  std::string detail;
  {
    FileSizeLimit limit(4096);
    try {
      file->WriteAt(0, Pattern(8192));  // the first 4096 bytes go, the rest cannot
      ADD_FAILURE() << "no error";
    } catch (const RunTimeError& error) {
      EXPECT_EQ(error.Number, DosError::kDiskWriteError);
      detail = error.what();
    }
  }
  EXPECT_NE(detail.find("BIG.DAT"), std::string::npos) << detail;
  // The offset is where writing stopped, not where the request began, which was 0.
  EXPECT_NE(detail.find("offset 4096"), std::string::npos) << detail;
}

// A device is never opened, not even on a drive mapped to /dev: it is not
// an ordinary file (a full disk is shown by FileTooLargeIsDiskWriteError).
TEST(DosFile, DeviceIsNotOpened) {
  TempDir dir;
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  dir.MapDrive('Z', "/dev");
  auto file = DosFile::Open("Z:\\FULL", OpenMode::ReadWrite);
  EXPECT_FALSE(file);
  // The fault tells this refusal apart from a missing file or a denied one.
  EXPECT_EQ(file.Fault(), FileFault::NotOrdinaryFile);
}

TEST(DosFile, ErrnoMapsToDosNumbers) {
  struct Case {
    int error, want;
  };
  // Wanted values are literals, so the mapping is checked without leaning on the DosError
  // constants. Several errnos share a number: a full disk, a file too large and an exceeded quota
  // all give 101.
  for (const Case& c :
       {Case{ENOENT, 2}, Case{ENOTDIR, 3}, Case{EMFILE, 4}, Case{ENFILE, 4}, Case{EACCES, 5},
        Case{EPERM, 5}, Case{EROFS, 5}, Case{EBADF, 6}, Case{EXDEV, 17}, Case{EIO, 100},
        Case{ENOSPC, 101}, Case{EFBIG, 101}, Case{EDQUOT, 101}}) {
    EXPECT_EQ(DosErrorFromErrno(c.error), c.want) << "errno " << c.error;
  }
}

// The steps build on each other: each works on what the ones before left in Area, so their order
// matters.
TEST(DosFileOperations, EraseRenameAndDirectories) {
  TempDir dir;
  dir.WriteFile("Area/a.dat", "a");
  dir.WriteFile("Area/B.DAT", "b");
  dir.WriteFile("other/x", "x");
  EXPECT_EQ(EraseFile("AREA\\NONE.DAT"), DosError::kFileNotFound);
  EXPECT_EQ(EraseFile("NOPE\\A.DAT"), DosError::kPathNotFound);
  EXPECT_EQ(EraseFile("AREA"), DosError::kAccessDenied);

  // The target matches B.DAT with case ignored. A plain host rename would see no b.dat and
  // succeed, leaving two files with one DOS name.
  EXPECT_EQ(RenameFile("AREA\\A.DAT", "AREA\\b.dat"), DosError::kAccessDenied);  // B exists
  EXPECT_EQ(RenameFile("AREA\\NONE.DAT", "AREA\\C.DAT"), DosError::kFileNotFound);
  EXPECT_EQ(RenameFile("AREA\\A.DAT", "NOPE\\C.DAT"), DosError::kPathNotFound);
  EXPECT_EQ(RenameFile("AREA\\A.DAT", "AREA\\New.Dat"), 0);
  EXPECT_EQ(dir.ReadFile("Area/New.Dat"), "a");
  EXPECT_EQ(RenameFile("AREA\\NEW.DAT", "AREA\\NEW.DAT"), 0);  // its own case-changed name
  EXPECT_EQ(dir.ReadFile("Area/NEW.DAT"), "a");
  EXPECT_EQ(EraseFile("area\\new.dat"), 0);
  EXPECT_FALSE(std::filesystem::exists(dir / "Area/NEW.DAT"));

  EXPECT_EQ(MakeDirectory("Area\\Sub"), 0);
  EXPECT_TRUE(std::filesystem::is_directory(dir / "Area/Sub"));
  EXPECT_EQ(MakeDirectory("AREA\\SUB"), DosError::kAccessDenied);
  EXPECT_EQ(MakeDirectory("NOPE\\SUB"), DosError::kPathNotFound);
  EXPECT_EQ(RemoveDirectory("AREA"), DosError::kAccessDenied);  // not empty
  EXPECT_EQ(RemoveDirectory("AREA\\SUB\\"), 0);
  // A missing directory is a missing path here, where EraseFile reports a missing file.
  EXPECT_EQ(RemoveDirectory("AREA\\SUB"), DosError::kPathNotFound);

  dir.MapDrive('C', "Area");
  dir.MapDrive('D', "other");
  // Both drives lie in the same temporary directory, so the refusal comes from the differing
  // drives and not from a host file system boundary.
  EXPECT_EQ(RenameFile("C:\\B.DAT", "D:\\B.DAT"), DosError::kNotSameDevice);
}

}  // namespace
