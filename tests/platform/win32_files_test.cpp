// The Win32 file layer (built and run only for Windows, under wine in
// `make windows-check`): native DOS paths, TARNBEK_DRIVE_x, the DOS error
// numbers, deny-none sharing, and the directory search's attributes and order.
#include <gtest/gtest.h>
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#undef RemoveDirectory

#include <filesystem>
#include <string>
#include <vector>

#include "console/platform/dos_directory.h"
#include "console/platform/dos_files.h"
#include "console/platform/dos_names.h"
#include "console/platform/program_location.h"
#include "console/platform/what_if.h"
#include "docviewer/install_layout.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// A failed open gives a marker text, which a comparison tells apart from the empty string of an
// empty file.
std::string ReadAll(std::string_view dosPath) {
  auto file = DosFile::Open(dosPath, OpenMode::ReadOnly);
  if (!file) return "<cannot open>";
  std::string bytes(size_t(file->Size()), '\0');
  file->ReadAt(0, {reinterpret_cast<uint8_t*>(bytes.data()), bytes.size()});
  return bytes;
}

// EXPECT_FALSE does not leave the function, so an open that wrongly succeeds is reported with its
// path and the error number is still returned for the caller's own comparison.
int OpenError(std::string_view dosPath, OpenMode mode = OpenMode::ReadWrite) {
  auto file = DosFile::Open(dosPath, mode);
  EXPECT_FALSE(file.has_value()) << dosPath;
  return file.Error();
}

TEST(Win32Paths, MappedDriveStandsForItsDirectoryAndDotsStayInside) {
  TempDir dir;
  dir.WriteFile("Board/RG/MSGS/GENERAL.HDR", "abc");
  dir.MapDrive('C', "Board");
  EXPECT_EQ(ReadAll("C:\\RG\\MSGS\\GENERAL.HDR"), "abc");
  EXPECT_EQ(ReadAll("c:/rg/msgs/general.hdr"), "abc");
  // The two leading ".." have nothing above the drive's root to climb to and are dropped, as is
  // the "."; otherwise the path would leave Board.
  EXPECT_EQ(ReadAll("C:\\..\\..\\RG\\.\\MSGS\\GENERAL.HDR"), "abc");
  // A rooted path on the current drive, once the current directory is on it.
  dir.Enter("Board/RG");
  // The current directory is C:\RG by now. The first path starts at the drive's root; the other
  // two, with and without the "C:", start at the current directory.
  EXPECT_EQ(ReadAll("\\RG\\MSGS\\GENERAL.HDR"), "abc");
  EXPECT_EQ(ReadAll("MSGS\\GENERAL.HDR"), "abc");
  EXPECT_EQ(ReadAll("C:MSGS\\GENERAL.HDR"), "abc");
}

TEST(Win32Paths, UnmappedPathIsUsedAsItStands) {
  TempDir dir;
  dir.WriteFile("RG/TWITS.DAT", "xyz");
  // The test builds a full Windows path, with backslashes throughout, whose drive letter this test
  // has not mapped.
  std::string native = fs::path(dir.Path()).make_preferred().string() + "\\RG\\TWITS.DAT";
  EXPECT_EQ(ReadAll(native), "xyz");
  EXPECT_EQ(ReadAll("RG\\twits.dat"), "xyz");
  EXPECT_TRUE(DosFile::Open(native, OpenMode::ReadOnly));
  // One letter too many, TWITS.DATX, must not reach TWITS.DAT.
  EXPECT_FALSE(DosFile::Open(native + "X", OpenMode::ReadOnly));
}

TEST(Win32Files, FailuresCarryTheDosNumbers) {
  TempDir dir;
  dir.MapDrive('C', "");
  dir.WriteFile("MSGS/ONE.HDR", "1");
  dir.WriteFile("MSGS/TWO.HDR", "2");
  dir.WriteFile("MSGS/LOCKED.HDR", "3");
  // On Windows, permissions without a write bit set the read-only attribute.
  fs::permissions(dir / "MSGS/LOCKED.HDR",
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // A missing last part is "file not found", a missing directory on the way "path not found". A
  // directory opened as a file is "access denied", even for reading.
  EXPECT_EQ(OpenError("C:\\MSGS\\MISSING.HDR"), DosError::kFileNotFound);
  EXPECT_EQ(OpenError("C:\\NOWHERE\\ONE.HDR"), DosError::kPathNotFound);
  EXPECT_EQ(OpenError("C:\\MSGS", OpenMode::ReadOnly), DosError::kAccessDenied);
  EXPECT_EQ(OpenError("C:\\MSGS\\LOCKED.HDR"), DosError::kAccessDenied);
  EXPECT_EQ(EraseFile("C:\\MSGS\\LOCKED.HDR"), DosError::kAccessDenied);
  EXPECT_EQ(EraseFile("C:\\MSGS\\MISSING.HDR"), DosError::kFileNotFound);
  EXPECT_EQ(EraseFile("C:\\NOWHERE\\ONE.HDR"), DosError::kPathNotFound);
  // The target name is taken, so the rename is refused instead of replacing TWO.HDR.
  EXPECT_EQ(RenameFile("C:\\MSGS\\ONE.HDR", "C:\\MSGS\\TWO.HDR"), DosError::kAccessDenied);
  EXPECT_EQ(MakeDirectory("C:\\MSGS"), DosError::kAccessDenied);
  EXPECT_EQ(RemoveDirectory("C:\\NOWHERE"), DosError::kPathNotFound);
  // What works: a rename, a new spelling of the same name, a directory made
  // and removed, a file erased.
  EXPECT_EQ(RenameFile("C:\\MSGS\\ONE.HDR", "C:\\MSGS\\THREE.HDR"), 0);
  EXPECT_EQ(dir.ReadFile("MSGS/THREE.HDR"), "1");
  // Old and new name reach the same file here, so the refusal of a taken name must not apply.
  // ListNames then shows the new spelling, and its pattern matches in any case.
  EXPECT_EQ(RenameFile("C:\\MSGS\\THREE.HDR", "C:\\MSGS\\Three.Hdr"), 0);
  EXPECT_EQ(DosDirectory::Open("C:\\MSGS")->ListNames("THREE.*"),
            std::vector<std::string>{"Three.Hdr"});
  EXPECT_EQ(MakeDirectory("C:\\NEW"), 0);
  EXPECT_TRUE(DosDirectory::Open("C:\\NEW"));
  EXPECT_EQ(RemoveDirectory("C:\\NEW"), 0);
  EXPECT_EQ(EraseFile("C:\\MSGS\\TWO.HDR"), 0);
  EXPECT_FALSE(fs::exists(dir / "MSGS/TWO.HDR"));
}

TEST(Win32Files, RecordFilesAreSharedDenyNone) {
  TempDir dir;
  dir.WriteFile("MBASES.DAT", std::string(8, 'a'));
  // Three handles on one file at once, two of them writing: each open must allow the others both
  // to read and to write, or a later one would fail.
  auto first = DosFile::Open("MBASES.DAT", OpenMode::ReadWrite);
  auto second = DosFile::Open("MBASES.DAT", OpenMode::ReadWrite);
  auto reader = DosFile::Open("MBASES.DAT", OpenMode::ReadOnly);
  ASSERT_TRUE(first && second && reader);
  const uint8_t record[4] = {'w', 'x', 'y', 'z'};
  first->WriteAt(4, record);
  uint8_t seen[8] = {};
  // Nothing has been closed yet; a write through one handle must be visible through another at
  // once.
  EXPECT_EQ(second->ReadAt(0, seen), 8u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(seen), 8), "aaaawxyz");
  // 8 bytes and 4 more make 12, so a read of 8 bytes at offset 10 gets the last 2.
  second->Append(record);
  EXPECT_EQ(reader->Size(), 12u);
  EXPECT_EQ(reader->ReadAt(10, seen), 2u);  // short at the end of the file
  // Cuts through the first record, which leaves "aaaa" and "wx". The other handles see the new
  // size at once.
  first->Truncate(6);
  EXPECT_EQ(reader->Size(), 6u);
  first->Close();
  second->Close();
  reader->Close();
  EXPECT_EQ(dir.ReadFile("MBASES.DAT"), "aaaawx");
}

TEST(Win32Files, AppendModeWritesAtTheEnd) {
  TempDir dir;
  dir.WriteFile("TARNBEK.LOG", "one\r\n");
  auto log = DosFile::Open("TARNBEK.LOG", OpenMode::Append);
  ASSERT_TRUE(log);
  const uint8_t line[5] = {'t', 'w', 'o', '\r', '\n'};
  log->Append(line);
  log->Close();
  EXPECT_EQ(dir.ReadFile("TARNBEK.LOG"), "one\r\ntwo\r\n");
}

TEST(Win32Files, CreateNewRefusesATakenNameAndOpenHostTakesThePathAsGiven) {
  TempDir dir;
  dir.WriteFile("TAKEN.DAT", "old");
  // The refusal must come before any truncation: the old contents are checked right after.
  EXPECT_EQ(OpenError("TAKEN.DAT", OpenMode::CreateNew), DosError::kAccessDenied);
  EXPECT_EQ(dir.ReadFile("TAKEN.DAT"), "old");
  auto made = DosFile::Open("FRESH.DAT", OpenMode::CreateNew);
  ASSERT_TRUE(made);
  made->Append(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>("new"), 3));
  made->Close();
  EXPECT_EQ(dir.ReadFile("FRESH.DAT"), "new");
  EXPECT_EQ(OpenError("NOWHERE\\X.DAT", OpenMode::CreateNew), DosError::kPathNotFound);
  // This is a path of the host, not a DOS path, but failures still carry the DOS numbers, as the
  // missing directory below shows.
  auto host = DosFile::OpenHost(dir / "TAKEN.DAT");
  ASSERT_TRUE(host);
  EXPECT_EQ(host->Size(), 3u);
  auto none = DosFile::OpenHost(dir / "none/X.DAT");
  EXPECT_FALSE(none);
  EXPECT_EQ(none.Error(), DosError::kPathNotFound);
}

TEST(Win32Program, DirectoryIsThatOfThisTestProgram) {
  auto directory = ProgramHostDirectory();
  ASSERT_TRUE(directory);
  // Holds as long as these tests are linked into a program of exactly this name; renaming the
  // program breaks this check.
  EXPECT_TRUE(fs::is_regular_file(fs::path(*directory) / "test_platform.exe")) << *directory;
  // The .zip keeps the manual beside the .exe files; TARNDOC looks there.
  EXPECT_EQ(InstalledHostPath(kInstalledManualFromProgram),
            (fs::path(*directory) / "TARNBEK.DOC").string());
}

// What-if mode on Windows: no handle the layer holds may write, which a
// deny-write open of the same file shows (it fails while any handle has
// write access); the changes stay in memory.
class Win32WhatIf : public testing::Test {
 protected:
  void SetUp() override { StartWhatIf(); }
  void TearDown() override { StopWhatIf(); }
  // Shares reading only, so Windows refuses the open while any other handle has write access. It
  // goes past the file layer straight to the disk. A missing file gives false too, so a false
  // result does not by itself prove a writer.
  bool NobodyWrites(std::string_view rel) const {
    HANDLE handle = CreateFileW(fs::path(dir / rel).wstring().c_str(), GENERIC_READ,
                                FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    CloseHandle(handle);
    return true;
  }
  TempDir dir;
};

TEST_F(Win32WhatIf, EveryOpenIsReadOnlyAndEveryChangeStaysInMemory) {
  dir.WriteFile("A.DAT", "record");
  dir.WriteFile("MSGS/1.MSG", "message");
  dir.WriteFile("MSGS/2.MSG", "second");
  dir.MakeDirs("AREA");
  std::vector<DosFile> open;
  // Create comes last, so the three handles opened before it must see A.DAT become empty.
  for (OpenMode mode :
       {OpenMode::ReadWrite, OpenMode::ReadOnly, OpenMode::Append, OpenMode::Create}) {
    auto file = DosFile::Open("A.DAT", mode);
    ASSERT_TRUE(file) << int(mode);
    open.push_back(std::move(*file));
  }
  auto directory = DosDirectory::Open("MSGS\\");
  ASSERT_TRUE(directory);
  auto message = directory->OpenFile("1.MSG", OpenMode::ReadWrite);
  ASSERT_TRUE(message);
  EXPECT_TRUE(NobodyWrites("A.DAT"));
  EXPECT_TRUE(NobodyWrites("MSGS/1.MSG"));

  const uint8_t bytes[3] = {'x', 'y', 'z'};
  open[0].WriteAt(0, bytes);  // A.DAT was truncated by the Create open
  message->WriteAt(0, bytes);
  message->Truncate(5);
  // Without the truncation this would read "xyzord", from "record". The write went through the
  // ReadWrite handle, opened before the Create, so the handles share one state.
  EXPECT_EQ(ReadAll("A.DAT"), "xyz");
  // "message" becomes "xyzsage", and the cut at 5 leaves "xyzsa".
  EXPECT_EQ(ReadAll("MSGS\\1.MSG"), "xyzsa");
  auto made = DosFile::Open("NEW.DAT", OpenMode::CreateNew);
  ASSERT_TRUE(made);
  made->Append(bytes);
  EXPECT_EQ(ReadAll("new.dat"), "xyz");
  // A name is taken whether the run made the file, as here, or the disk has it, as with A.DAT
  // below.
  EXPECT_EQ(OpenError("NEW.DAT", OpenMode::CreateNew), DosError::kAccessDenied);
  EXPECT_EQ(OpenError("A.DAT", OpenMode::CreateNew), DosError::kAccessDenied);
  // Even a file kept in memory needs a directory that exists.
  EXPECT_EQ(OpenError("NOWHERE\\X.DAT", OpenMode::Create), DosError::kPathNotFound);
  // Closed before the disk is compared below, so a write put off until Close would show.
  for (DosFile& file : open) file.Close();
  message->Close();
  made->Close();

  EXPECT_EQ(EraseFile("MSGS\\2.MSG"), 0);
  EXPECT_EQ(ReadAll("MSGS\\2.MSG"), "<cannot open>");
  // An erased file counts as missing from then on, both one that is still on disk and, below, one
  // the run made itself.
  EXPECT_EQ(EraseFile("MSGS\\2.MSG"), DosError::kFileNotFound);
  EXPECT_EQ(EraseFile("NEW.DAT"), 0);
  EXPECT_EQ(EraseFile("NEW.DAT"), DosError::kFileNotFound);
  EXPECT_EQ(RenameFile("A.DAT", "B.DAT"), 0);
  EXPECT_EQ(MakeDirectory("NEWDIR"), 0);
  EXPECT_EQ(RemoveDirectory("AREA"), 0);
  // Still refused although the removal above answered 0: the directory never left the disk.
  EXPECT_EQ(MakeDirectory("AREA"), DosError::kAccessDenied);

  EXPECT_EQ(dir.ReadFile("A.DAT"), "record");
  EXPECT_EQ(dir.ReadFile("MSGS/1.MSG"), "message");
  EXPECT_EQ(dir.ReadFile("MSGS/2.MSG"), "second");
  EXPECT_FALSE(fs::exists(dir / "NEW.DAT"));
  EXPECT_FALSE(fs::exists(dir / "B.DAT"));
  EXPECT_FALSE(fs::exists(dir / "NEWDIR"));
  EXPECT_TRUE(fs::is_directory(dir / "AREA"));
}

TEST_F(Win32WhatIf, ReadOnlyFileRefusesAWriteOpenAsARealRunWould) {
  dir.WriteFile("LOCKED.DAT", "x");
  fs::permissions(dir / "LOCKED.DAT",
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // The attribute must count even though the change would have stayed in memory; otherwise the
  // what-if run would report a success that a real run does not have.
  EXPECT_EQ(OpenError("LOCKED.DAT", OpenMode::ReadWrite), DosError::kAccessDenied);
  EXPECT_EQ(EraseFile("LOCKED.DAT"), DosError::kAccessDenied);
  // Reading is still allowed, and the refused erase has not hidden the file from the run.
  EXPECT_EQ(ReadAll("LOCKED.DAT"), "x");
}

// One file, one identity (volume serial and file index), whatever the name;
// ".." stops at the drive's root; a reparse point on the way is refused.
TEST(Win32Places, IdentitiesAndTheWalk) {
  TempDir dir;
  dir.WriteFile("drive/Bbs/Data/Scheme.Dat", "s");
  dir.MakeDirs("outside");
  dir.MapDrive('C', "drive");
  dir.Enter("drive/Bbs");
  // A failed open gives a default FileIdentity. Two failures would compare equal, so the test
  // relies on the Known check below to stop it first.
  auto identity = [](std::string_view dos) {
    auto file = DosFile::Open(dos, OpenMode::ReadOnly);
    return file ? file->Identity() : FileIdentity{};
  };
  const FileIdentity scheme = identity("C:\\BBS\\DATA\\SCHEME.DAT");
  ASSERT_TRUE(scheme.Known());
  EXPECT_EQ(identity("c:\\bbs\\data\\..\\data\\scheme.dat"), scheme);
  // The surplus ".." are dropped at the root of C:, so this is C:\BBS\DATA again.
  EXPECT_EQ(identity("C:\\..\\..\\BBS\\DATA\\SCHEME.DAT"), scheme);
  EXPECT_FALSE(DosDirectory::Open("C:\\BBS\\DATA\\SCHEME.DAT"));  // a file
  EXPECT_FALSE(DosDirectory::Open("C:\\BBS\\NONE"));

  // A link stores its target as text, and Windows does not follow forward slashes in it; hence
  // make_preferred.
  const std::wstring target = fs::path(dir / "outside").make_preferred().wstring();
  const std::wstring link = fs::path(dir / "drive/Bbs/Far").make_preferred().wstring();
  // Making links can need a privilege or a system setting. Where it fails, the rest is skipped,
  // but the identity checks above have already run.
  if (!CreateSymbolicLinkW(
          link.c_str(), target.c_str(),
          SYMBOLIC_LINK_FLAG_DIRECTORY | SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE)) {
    GTEST_SKIP() << "no directory links here: error " << GetLastError();
  }
  // The link lies inside the mapped drive but leads to "outside", beside it. Following it would
  // leave the drive, which ".." cannot do either.
  auto linked = DosDirectory::Open("C:\\BBS\\FAR");
  EXPECT_FALSE(linked);
}

// CON, PRN, AUX, NUL, COM1-COM9 and LPT1-LPT9, with any extension, in any
// case, with trailing dots or blanks, are devices to Windows: never opened,
// never made; a name ending in a dot or a blank is refused too (Windows
// would drop them and reach another file).
TEST(Win32Files, DeviceNamesAndTrailingDotsAreRefused) {
  TempDir dir;
  dir.WriteFile("MBASES.DAT", "areas");
  for (std::string_view name : {"NUL", "nul.txt", "AUX", "CON", "PRN", "COM1", "com9.log", "LPT1",
                                "Lpt9.Dat", "NUL .", "CON. "}) {
    // One mode that makes files and two that open existing ones: the name alone decides. "NUL ."
    // and "CON. " count as devices, not as bad names.
    for (OpenMode mode : {OpenMode::Create, OpenMode::ReadWrite, OpenMode::Append}) {
      auto file = DosFile::Open(name, mode);
      EXPECT_FALSE(file) << name;
      EXPECT_EQ(file.Fault(), FileFault::DeviceName) << name;
    }
  }
  // If the ending were dropped, Create would reach MBASES.DAT and empty it; the check after the
  // loop shows that "areas" is still there.
  for (std::string_view name : {"MBASES.DAT.", "MBASES.DAT ", "MBASES.DAT. ."}) {
    auto file = DosFile::Open(name, OpenMode::Create);
    EXPECT_FALSE(file) << name;
    EXPECT_EQ(file.Fault(), FileFault::BadName) << name;
  }
  EXPECT_EQ(dir.ReadFile("MBASES.DAT"), "areas");
  // Only a single digit makes a device name, so COM10 is an ordinary file.
  EXPECT_TRUE(DosFile::Open("COM10.TXT", OpenMode::Create));  // no such device
}

// A *.MSG file with the system or hidden attribute is never found by the
// search the twit filter makes; another program's hold on a message is told.
TEST(Win32Files, SystemMessagesAreNeverMatchedAndAHeldOneIsTold) {
  TempDir dir;
  for (const char* name : {"1.MSG", "2.MSG", "3.MSG"})
    dir.WriteFile(std::string("ECHO/") + name, "m");
  SetFileAttributesW(fs::path(dir / "ECHO/2.MSG").wstring().c_str(), FILE_ATTRIBUTE_SYSTEM);
  SetFileAttributesW(fs::path(dir / "ECHO/3.MSG").wstring().c_str(), FILE_ATTRIBUTE_HIDDEN);
  EXPECT_EQ(DosDirectory::Open("ECHO")->ListNames("*.MSG"), std::vector<std::string>{"1.MSG"});
  EXPECT_EQ(FindFiles("ECHO\\*.MSG", 0).size(), 1u);

  // Held open without delete sharing, as a tosser may hold it.
  HANDLE held = CreateFileW(fs::path(dir / "ECHO/1.MSG").wstring().c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  auto echo = DosDirectory::Open("ECHO");
  ASSERT_TRUE(echo);
  FileFault fault = FileFault::None;
  // Any nonzero number will do here; the reason is told through the fault.
  EXPECT_NE(echo->Erase("1.MSG", nullptr, &fault), 0);
  EXPECT_EQ(fault, FileFault::Held);
  CloseHandle(held);
  EXPECT_TRUE(fs::exists(dir / "ECHO/1.MSG"));
  // The same DosDirectory can try again once the other handle is closed.
  EXPECT_EQ(echo->Erase("1.MSG"), 0);  // a later night
  EXPECT_FALSE(fs::exists(dir / "ECHO/1.MSG"));
}

// With the current directory at a drive's root, a missing file is named
// whole (the first letter of the name was lost).
TEST(Win32Paths, AMissingFileAtADriveRootIsNamedWhole) {
  TempDir dir;
  const std::string root = fs::path(dir.Path()).root_path().string();
  ASSERT_TRUE(SetCurrentDirectoryW(fs::path(root).wstring().c_str()));
  const std::string text = DescribeHostPath("NOSUCH.DAT");
  EXPECT_EQ(text.substr(0, 6 + root.size() + 10), "tried " + root + "NOSUCH.DAT") << text;
  // The current directory belongs to the whole process, so it must not stay at the drive's root.
  dir.Enter("");
}

TEST(Win32FindFiles, AttributesAndTheNumericOrder) {
  TempDir dir;
  // Written out of order, so the sorted result below cannot simply be the order of creation.
  for (const char* name : {"10.MSG", "2.MSG", "1.msg", ".HIDDEN.MSG", "OLD.MSG"}) {
    dir.WriteFile(std::string("NETMAIL/") + name, "x");
  }
  dir.MakeDirs("NETMAIL/SUB.MSG");
  fs::permissions(dir / "NETMAIL/OLD.MSG",
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  std::vector<std::string> names;
  std::vector<uint8_t> attrs;
  // With 0 the search leaves out the directory SUB.MSG and .HIDDEN.MSG, whose leading dot makes it
  // hidden. Read-only files are found without being asked for.
  for (const DirEntry& entry : FindFiles("NETMAIL\\*.MSG", 0)) {
    names.push_back(entry.Name);
    attrs.push_back(entry.Attr);
  }
  // Numbers sort by value, 2 before 10, where plain text order would put "10.MSG" first. Names
  // without a number follow.
  EXPECT_EQ(names, (std::vector<std::string>{"1.msg", "2.MSG", "10.MSG", "OLD.MSG"}));
  EXPECT_EQ(attrs, (std::vector<uint8_t>{FileAttr::kArchive, FileAttr::kArchive, FileAttr::kArchive,
                                         FileAttr::kArchive | FileAttr::kReadOnly}));
  names.clear();
  // The attributes add hidden files and directories to the ordinary ones; they do not narrow the
  // search to them.
  for (const DirEntry& entry :
       FindFiles("NETMAIL\\*.MSG", FileAttr::kHidden | FileAttr::kDirectory)) {
    names.push_back(entry.Name);
  }
  EXPECT_EQ(names, (std::vector<std::string>{".HIDDEN.MSG", "1.msg", "2.MSG", "10.MSG", "OLD.MSG",
                                             "SUB.MSG"}));
  EXPECT_EQ(DosDirectory::Open("NETMAIL")->ListNames("*.MSG"),
            (std::vector<std::string>{"1.msg", "2.MSG", "10.MSG", "OLD.MSG"}));
  // A missing directory gives an empty list, just like a search without a match.
  EXPECT_TRUE(FindFiles("NOWHERE\\*.*", FileAttr::kAnyFile).empty());
}

}  // namespace
