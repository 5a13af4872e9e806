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
#include "console/platform/program_location.h"
#include "console/platform/what_if.h"
#include "docviewer/install_layout.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Reads the whole file through the layer under test, so it also proves that the DOS path was
// resolved. The marker keeps a failed open apart from an empty file.
std::string ReadAll(std::string_view dosPath) {
  auto file = DosFile::Open(dosPath, OpenMode::ReadOnly);
  if (!file) return "<cannot open>";
  std::string bytes(size_t(file->Size()), '\0');
  file->ReadAt(0, {reinterpret_cast<uint8_t*>(bytes.data()), bytes.size()});
  return bytes;
}

int OpenError(std::string_view dosPath, OpenMode mode = OpenMode::ReadWrite) {
  // Starts at a value that is no DOS error, so an open that fails without reporting a number shows
  // up as -1.
  int error = -1;
  EXPECT_FALSE(DosFile::Open(dosPath, mode, &error).has_value()) << dosPath;
  return error;
}

TEST(Win32Paths, MappedDriveStandsForItsDirectoryAndDotsStayInside) {
  TempDir dir;
  dir.WriteFile("Board/RG/MSGS/GENERAL.HDR", "abc");
  dir.MapDrive('C', "Board");
  EXPECT_EQ(ReadAll("C:\\RG\\MSGS\\GENERAL.HDR"), "abc");
  EXPECT_EQ(ReadAll("c:/rg/msgs/general.hdr"), "abc");
  // A ".." at the drive's root is dropped and "." is skipped, so the path comes down to
  // C:\RG\MSGS\GENERAL.HDR and cannot climb out of Board.
  EXPECT_EQ(ReadAll("C:\\..\\..\\RG\\.\\MSGS\\GENERAL.HDR"), "abc");
  // A rooted path on the current drive, once the current directory is on it.
  dir.Enter("Board/RG");
  EXPECT_EQ(ReadAll("\\RG\\MSGS\\GENERAL.HDR"), "abc");
  EXPECT_EQ(ReadAll("MSGS\\GENERAL.HDR"), "abc");
  // Without a backslash after the colon the path is relative to the current directory of C:, here
  // RG. C:\MSGS would be looked for directly under Board.
  EXPECT_EQ(ReadAll("C:MSGS\\GENERAL.HDR"), "abc");
}

TEST(Win32Paths, UnmappedPathIsUsedAsItStands) {
  TempDir dir;
  dir.WriteFile("RG/TWITS.DAT", "xyz");
  // The temporary directory's own path with backslashes, used without a drive mapping.
  std::string native = fs::path(dir.Path()).make_preferred().string() + "\\RG\\TWITS.DAT";
  EXPECT_EQ(ReadAll(native), "xyz");
  EXPECT_EQ(ReadAll("RG\\twits.dat"), "xyz");
  ASSERT_TRUE(ExistingHostPath(native));
  EXPECT_FALSE(ExistingHostPath(native + "X"));
}

TEST(Win32Files, FailuresCarryTheDosNumbers) {
  TempDir dir;
  dir.MapDrive('C', "");
  dir.WriteFile("MSGS/ONE.HDR", "1");
  dir.WriteFile("MSGS/TWO.HDR", "2");
  dir.WriteFile("MSGS/LOCKED.HDR", "3");
  // On Windows, taking away the write permissions sets the read-only attribute.
  fs::permissions(dir / "MSGS/LOCKED.HDR",
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // The layer tells a missing file in an existing directory from a missing directory; this line
  // and the next check one of each.
  EXPECT_EQ(OpenError("C:\\MSGS\\MISSING.HDR"), DosError::kFileNotFound);
  EXPECT_EQ(OpenError("C:\\NOWHERE\\ONE.HDR"), DosError::kPathNotFound);
  // A directory cannot be opened as a file, not even for reading.
  EXPECT_EQ(OpenError("C:\\MSGS", OpenMode::ReadOnly), DosError::kAccessDenied);
  EXPECT_EQ(OpenError("C:\\MSGS\\LOCKED.HDR"), DosError::kAccessDenied);
  EXPECT_EQ(EraseFile("C:\\MSGS\\LOCKED.HDR"), DosError::kAccessDenied);
  EXPECT_EQ(EraseFile("C:\\MSGS\\MISSING.HDR"), DosError::kFileNotFound);
  EXPECT_EQ(EraseFile("C:\\NOWHERE\\ONE.HDR"), DosError::kPathNotFound);
  // A rename does not replace an existing file. TWO.HDR is still there to be erased further down.
  EXPECT_EQ(RenameFile("C:\\MSGS\\ONE.HDR", "C:\\MSGS\\TWO.HDR"), DosError::kAccessDenied);
  EXPECT_EQ(MakeDirectory("C:\\MSGS"), DosError::kAccessDenied);
  EXPECT_EQ(RemoveDirectory("C:\\NOWHERE"), DosError::kPathNotFound);
  // What works: a rename, a new spelling of the same name, a directory made
  // and removed, a file erased.
  EXPECT_EQ(RenameFile("C:\\MSGS\\ONE.HDR", "C:\\MSGS\\THREE.HDR"), 0);
  EXPECT_EQ(dir.ReadFile("MSGS/THREE.HDR"), "1");
  // Only the case changes, so the name found already taken is the file's own and must not cause a
  // refusal. The search then shows the spelling stored on disk.
  EXPECT_EQ(RenameFile("C:\\MSGS\\THREE.HDR", "C:\\MSGS\\Three.Hdr"), 0);
  EXPECT_EQ(FindFileNames("C:\\MSGS\\THREE.*"), std::vector<std::string>{"Three.Hdr"});
  EXPECT_EQ(MakeDirectory("C:\\NEW"), 0);
  EXPECT_TRUE(IsDirectory("C:\\NEW"));
  EXPECT_EQ(RemoveDirectory("C:\\NEW"), 0);
  EXPECT_EQ(EraseFile("C:\\MSGS\\TWO.HDR"), 0);
  EXPECT_FALSE(fs::exists(dir / "MSGS/TWO.HDR"));
}

TEST(Win32Files, RecordFilesAreSharedDenyNone) {
  TempDir dir;
  dir.WriteFile("MBASES.DAT", std::string(8, 'a'));
  auto first = DosFile::Open("MBASES.DAT", OpenMode::ReadWrite);
  auto second = DosFile::Open("MBASES.DAT", OpenMode::ReadWrite);
  auto reader = DosFile::Open("MBASES.DAT", OpenMode::ReadOnly);
  // All three handles are open at the same time, two of them for writing. If any open denied
  // sharing, a later one would fail here.
  ASSERT_TRUE(first && second && reader);
  const uint8_t record[4] = {'w', 'x', 'y', 'z'};
  first->WriteAt(4, record);
  uint8_t seen[8] = {};
  // The second handle must see the four bytes at once, while the first is still open, so a write
  // may not wait in a buffer for Close.
  EXPECT_EQ(second->ReadAt(0, seen), 8u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(seen), 8), "aaaawxyz");
  second->Append(record);
  // The second handle appended 4 bytes to the 8, and a third handle sees the new size.
  EXPECT_EQ(reader->Size(), 12u);
  EXPECT_EQ(reader->ReadAt(10, seen), 2u);  // short at the end of the file
  // Cuts the file from 12 bytes to 6 while the other handles stay open; "aaaawx" is what remains.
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
  EXPECT_EQ(OpenError("TAKEN.DAT", OpenMode::CreateNew), DosError::kAccessDenied);
  // A refused CreateNew must leave the existing file's bytes as they were.
  EXPECT_EQ(dir.ReadFile("TAKEN.DAT"), "old");
  auto made = DosFile::Open("FRESH.DAT", OpenMode::CreateNew);
  ASSERT_TRUE(made);
  made->Append(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>("new"), 3));
  made->Close();
  EXPECT_EQ(dir.ReadFile("FRESH.DAT"), "new");
  EXPECT_EQ(OpenError("NOWHERE\\X.DAT", OpenMode::CreateNew), DosError::kPathNotFound);
  // Starts at -1 so that the check for 0 below proves a successful open sets the number as well.
  int error = -1;
  // OpenHost gets a path of the host file system, built from the temporary directory, not a DOS
  // path to be resolved.
  auto host = DosFile::OpenHost(dir / "TAKEN.DAT", OpenMode::ReadOnly, &error);
  ASSERT_TRUE(host);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(host->Size(), 3u);
  EXPECT_FALSE(DosFile::OpenHost(dir / "none/X.DAT", OpenMode::ReadOnly, &error));
  EXPECT_EQ(error, DosError::kPathNotFound);
}

TEST(Win32Program, DirectoryIsThatOfThisTestProgram) {
  auto directory = ProgramHostDirectory();
  ASSERT_TRUE(directory);
  // Ties the test to the name of its executable; renaming the program breaks this check.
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
  // Asks Windows directly, past the file layer. The open allows others only to read, so it fails
  // while a handle with write access exists. It fails for a missing file too, so a false result
  // alone does not prove that somebody can write.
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
  // Create comes last because it empties the file for the whole run, and the handles opened before
  // it see that as well.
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
  // The first write turns "message" into "xyzsage"; cutting it to five bytes leaves "xyzsa".
  message->Truncate(5);
  EXPECT_EQ(ReadAll("A.DAT"), "xyz");
  EXPECT_EQ(ReadAll("MSGS\\1.MSG"), "xyzsa");
  auto made = DosFile::Open("NEW.DAT", OpenMode::CreateNew);
  ASSERT_TRUE(made);
  made->Append(bytes);
  EXPECT_EQ(ReadAll("new.dat"), "xyz");
  // The name is taken although NEW.DAT exists only in memory; the next line checks the same for a
  // file on disk.
  EXPECT_EQ(OpenError("NEW.DAT", OpenMode::CreateNew), DosError::kAccessDenied);
  EXPECT_EQ(OpenError("A.DAT", OpenMode::CreateNew), DosError::kAccessDenied);
  // A file kept in memory still needs an existing directory, as a real one would.
  EXPECT_EQ(OpenError("NOWHERE\\X.DAT", OpenMode::Create), DosError::kPathNotFound);
  for (DosFile& file : open) file.Close();
  message->Close();
  made->Close();

  EXPECT_EQ(EraseFile("MSGS\\2.MSG"), 0);
  EXPECT_EQ(ReadAll("MSGS\\2.MSG"), "<cannot open>");
  EXPECT_EQ(EraseFile("MSGS\\2.MSG"), DosError::kFileNotFound);
  EXPECT_EQ(EraseFile("NEW.DAT"), 0);
  // Once erased, a file the run made itself is gone from the run's view too, so a second erase
  // finds nothing.
  EXPECT_EQ(EraseFile("NEW.DAT"), DosError::kFileNotFound);
  EXPECT_EQ(RenameFile("A.DAT", "B.DAT"), 0);
  EXPECT_EQ(MakeDirectory("NEWDIR"), 0);
  EXPECT_EQ(RemoveDirectory("AREA"), 0);
  EXPECT_EQ(MakeDirectory("AREA"), DosError::kAccessDenied);
  // Opening A.DAT for appending by its host path is refused in this mode, whereas DosFile::Open
  // with a DOS path accepted it and kept the changes in memory.
  EXPECT_EQ(DosFile::OpenHost(dir / "A.DAT", OpenMode::Append).has_value(), false);

  // TempDir reads the real files, so from here on the checks concern the disk: old contents
  // intact, no new names, and AREA still in place.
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
  EXPECT_EQ(OpenError("LOCKED.DAT", OpenMode::ReadWrite), DosError::kAccessDenied);
  // The pretended erase refuses a read-only file as well, and the file stays readable afterwards.
  EXPECT_EQ(EraseFile("LOCKED.DAT"), DosError::kAccessDenied);
  EXPECT_EQ(ReadAll("LOCKED.DAT"), "x");
}

// The guards' view of a place: its canonical path, whether it lies in its
// drive's root, whether a link (a reparse point) is on the way.
TEST(Win32Places, DirectoriesAndFilesAsTheGuardsSeeThem) {
  TempDir dir;
  dir.WriteFile("drive/Bbs/Data/Scheme.Dat", "s");
  dir.MakeDirs("outside");
  dir.MapDrive('C', "drive");
  dir.Enter("drive/Bbs");
  const std::string real = RealHostPath("C:\\").value_or("");
  ASSERT_FALSE(real.empty());
  auto data = PlaceOfDirectory("C:\\BBS\\DATA");
  ASSERT_TRUE(data);
  EXPECT_TRUE(data->InsideDrive);
  EXPECT_TRUE(data->LinkFree);
  // Real carries the spelling found on disk: asked for as BBS\DATA, reported as Bbs\Data. Two
  // spellings of one place therefore give equal strings, as the next line checks.
  EXPECT_EQ(data->Real, real + "\\Bbs\\Data");
  EXPECT_EQ(RealHostPath("c:\\bbs\\data\\..\\data"), data->Real);
  auto up = PlaceOfDirectory("C:\\..\\..\\BBS");  // ".." stops at the drive's root
  ASSERT_TRUE(up);
  EXPECT_TRUE(up->InsideDrive);
  EXPECT_FALSE(PlaceOfDirectory("C:\\BBS\\DATA\\SCHEME.DAT"));  // a file
  EXPECT_FALSE(PlaceOfDirectory("C:\\BBS\\NONE"));

  auto file = PlaceOfFile("data\\scheme.dat");
  ASSERT_TRUE(file);
  EXPECT_EQ(file->Directory, data->Real);
  EXPECT_EQ(file->Name, "Scheme.Dat");
  EXPECT_TRUE(file->Exists && file->RegularFile);
  // A file need not exist to have a place, but its directory must: NONE\FILE.TXT below gets none.
  auto fresh = PlaceOfFile("DATA\\NEW.TXT");
  ASSERT_TRUE(fresh);
  EXPECT_EQ(fresh->Directory, data->Real);
  // No spelling on disk settles the case of a file that does not exist yet, so the names are
  // compared as DOS names.
  EXPECT_TRUE(SameDosName(fresh->Name, "new.txt"));
  EXPECT_FALSE(fresh->Exists || fresh->RegularFile);
  EXPECT_FALSE(PlaceOfFile("NONE\\FILE.TXT"));

  // A directory link inside the drive to a place outside it.
  const std::wstring target = fs::path(dir / "outside").make_preferred().wstring();
  const std::wstring link = fs::path(dir / "drive/Bbs/Far").make_preferred().wstring();
  // Windows may refuse links to an unprivileged account. The test is then skipped from here on,
  // after the checks above have already run.
  if (!CreateSymbolicLinkW(
          link.c_str(), target.c_str(),
          SYMBOLIC_LINK_FLAG_DIRECTORY | SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE)) {
    GTEST_SKIP() << "no directory links here: error " << GetLastError();
  }
  // Wine makes the link but cannot follow it (nor a Unix link show as one).
  if (GetFileAttributesW(link.c_str()) == INVALID_FILE_ATTRIBUTES) {
    GTEST_SKIP() << "the directory link made here cannot be followed";
  }
  auto linked = PlaceOfDirectory("C:\\BBS\\FAR");
  ASSERT_TRUE(linked);
  // The link itself lies on the drive but leads to "outside", so both answers turn false: a link
  // is on the way, and the resolved place is not under the drive's root.
  EXPECT_FALSE(linked->LinkFree);
  EXPECT_FALSE(linked->InsideDrive) << linked->Real;
  EXPECT_TRUE(IsSymbolicLink("C:\\BBS\\FAR"));
}

TEST(Win32FindFiles, AttributesAndTheNumericOrder) {
  TempDir dir;
  // Written out of order on purpose. Plain text order would put 10.MSG before 2.MSG; the search
  // must sort the numbers by value and put OLD.MSG after them.
  for (const char* name : {"10.MSG", "2.MSG", "1.msg", ".HIDDEN.MSG", "OLD.MSG"}) {
    dir.WriteFile(std::string("NETMAIL/") + name, "x");
  }
  // A directory whose name fits the pattern, to show that the attribute mask and not the name
  // keeps it out.
  dir.MakeDirs("NETMAIL/SUB.MSG");
  fs::permissions(dir / "NETMAIL/OLD.MSG",
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  std::vector<std::string> names;
  std::vector<uint8_t> attrs;
  // With a mask of 0 the hidden file and the directory are left out, but the read-only OLD.MSG is
  // still listed, with its attribute set.
  for (const DirEntry& entry : FindFiles("NETMAIL\\*.MSG", 0)) {
    names.push_back(entry.Name);
    attrs.push_back(entry.Attr);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"1.msg", "2.MSG", "10.MSG", "OLD.MSG"}));
  EXPECT_EQ(attrs, (std::vector<uint8_t>{FileAttr::kArchive, FileAttr::kArchive, FileAttr::kArchive,
                                         FileAttr::kArchive | FileAttr::kReadOnly}));
  names.clear();
  // The mask adds kinds of entries and does not filter for them: the ordinary files stay in the
  // list.
  for (const DirEntry& entry :
       FindFiles("NETMAIL\\*.MSG", FileAttr::kHidden | FileAttr::kDirectory)) {
    names.push_back(entry.Name);
  }
  EXPECT_EQ(names, (std::vector<std::string>{".HIDDEN.MSG", "1.msg", "2.MSG", "10.MSG", "OLD.MSG",
                                             "SUB.MSG"}));
  EXPECT_EQ(FindFileNames("NETMAIL\\*.MSG"),
            (std::vector<std::string>{"1.msg", "2.MSG", "10.MSG", "OLD.MSG"}));
  // A missing directory gives an empty list and not an error, so callers cannot tell it from a
  // search without matches.
  EXPECT_TRUE(FindFiles("NOWHERE\\*.*", FileAttr::kAnyFile).empty());
}

}  // namespace
