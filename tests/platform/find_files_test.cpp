/*
 * Creates real files in a temporary directory and checks what FindFiles returns for DOS patterns:
 * the names, their order, the attributes and the sizes. Relative patterns are searched from that
 * directory, so each test makes its TempDir before it searches. Names cuts the entries down to
 * their names for the tables, while the attribute tests read the entries themselves.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "console/platform/dos_files.h"
#include "support/temp_dir.h"

namespace {

// Keeps the order of FindFiles, so comparing the lists checks the sorting as well as the matching.
std::vector<std::string> Names(std::string_view pattern, uint8_t attributes = 0) {
  std::vector<std::string> names;
  for (const DirEntry& entry : FindFiles(pattern, attributes)) names.push_back(entry.Name);
  return names;
}

TEST(FindFiles, WildcardsKeepTheirDosMeaning) {
  TempDir dir;
  // The mixed case is deliberate: patterns match without regard to it, but the names must come
  // back as they are stored.
  for (const char* name : {"GENERAL.HDR", "general.dat", "README", "Read.Me", "2.MSG", "10.msg",
                           "FOO.TXT", "FO.TXT", "a.b.c"}) {
    dir.WriteFile(std::string("area/") + name, "x");
  }
  struct Case {
    std::string_view pattern;
    std::vector<std::string> want;
  };
  // "?O.TXT" takes FO.TXT but not FOO.TXT, because one "?" stands for at most one character. "*.C"
  // finds a.b.c, so the extension begins at the last dot. A missing directory gives an empty list,
  // just as a pattern without a match does.
  for (const Case& c : {
           Case{"AREA\\*.*",
                {"2.MSG", "10.msg", "a.b.c", "FO.TXT", "FOO.TXT", "general.dat", "GENERAL.HDR",
                 "Read.Me", "README"}},
           Case{"area/*.MSG", {"2.MSG", "10.msg"}},
           Case{"AREA\\GENERAL.*", {"general.dat", "GENERAL.HDR"}},
           Case{"AREA\\*", {"README"}},  // no dot in the pattern: no extension
           Case{"AREA\\*.", {"README"}},
           Case{"AREA\\FO?.TXT", {"FO.TXT", "FOO.TXT"}},  // "?" also matches nothing at the end
           Case{"AREA\\?O.TXT", {"FO.TXT"}},
           Case{"AREA\\F*X.TXT", {"FO.TXT", "FOO.TXT"}},  // after "*" the half is ignored
           Case{"AREA\\*.C", {"a.b.c"}},
           Case{"AREA\\readme", {"README"}},
           Case{"AREA\\NONE.*", {}},
           Case{"NOPE\\*.*", {}},
       }) {
    EXPECT_EQ(Names(c.pattern), c.want) << "pattern: " << c.pattern;
  }
}

TEST(FindFiles, OrderComparesDigitRunsAsNumbers) {
  TempDir dir;
  for (const char* name : {"10.MSG", "9.MSG", "100.MSG", "1.MSG", "b2.msg", "B10.MSG", "a.msg"}) {
    dir.WriteFile(name, "x");
  }
  // As plain text 10 and 100 would come before 9. Letters compare without case, so b2 and B10 are
  // decided by 2 < 10.
  std::vector<std::string> want = {"1.MSG", "9.MSG",  "10.MSG", "100.MSG",
                                   "a.msg", "b2.msg", "B10.MSG"};
  EXPECT_EQ(Names("*.MSG"), want);
}

TEST(FindFiles, AttributesAndWhichEntriesAreFound) {
  TempDir dir;
  dir.WriteFile("PLAIN.DAT", "12345");
  dir.WriteFile(".hidden", "x");
  dir.MakeDirs("SUBDIR");
  dir.MakeDirs(".hiddendir");
  struct Case {
    uint8_t asked;
    std::vector<std::string> want;
  };
  // The asked attributes add to the plain files and do not filter them: kDirectory still returns
  // PLAIN.DAT. A hidden directory needs both bits, so .hiddendir appears only under kAnyFile.
  for (const Case& c : {
           Case{0, {"PLAIN.DAT"}},
           Case{FileAttr::kHidden, {".hidden", "PLAIN.DAT"}},
           Case{FileAttr::kDirectory, {"PLAIN.DAT", "SUBDIR"}},
           Case{FileAttr::kAnyFile, {".hidden", ".hiddendir", "PLAIN.DAT", "SUBDIR"}},
       }) {
    EXPECT_EQ(Names("*.*", c.asked), c.want) << "attributes: " << int(c.asked);
  }
  for (const DirEntry& entry : FindFiles("*.*", FileAttr::kAnyFile)) {
    // A leading dot makes an entry hidden. Files carry the archive bit; directories do not, and
    // their size is 0.
    uint8_t want = entry.Name == "PLAIN.DAT" ? FileAttr::kArchive
                   : entry.Name == ".hidden" ? FileAttr::kArchive | FileAttr::kHidden
                   : entry.Name == "SUBDIR"  ? FileAttr::kDirectory
                                             : FileAttr::kDirectory | FileAttr::kHidden;
    EXPECT_EQ(entry.Attr, want) << entry.Name;
    EXPECT_EQ(entry.Size, entry.Name == "PLAIN.DAT" ? 5u
                          : entry.Name == ".hidden" ? 1u
                                                    : 0u)
        << entry.Name;
  }
}

TEST(FindFiles, ReadOnlyWhenTheUserMayNotWrite) {
  TempDir dir;
  dir.WriteFile("LOCKED.DAT", "x");
  std::filesystem::permissions(dir / "LOCKED.DAT", std::filesystem::perms::owner_read |
                                                       std::filesystem::perms::group_read |
                                                       std::filesystem::perms::others_read);
  // The superuser may write whatever the mode bits say, so the search runs without privileges.
  // 0xFF reports that there was not exactly one entry.
  int attr = dir.RunUnprivileged([] {
    auto entries = FindFiles("LOCKED.DAT", 0);
    return entries.size() == 1 ? entries[0].Attr : 0xFF;
  });
  EXPECT_EQ(attr, FileAttr::kArchive | FileAttr::kReadOnly);
}

}  // namespace
