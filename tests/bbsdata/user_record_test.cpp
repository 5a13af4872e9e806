/*
 * Checks the user file at two levels: the byte layout of one record, then lookup by name and the
 * raising of the waiting-mail count on a whole file. The file tests write record images to
 * DATA/USERS.DAT in a temporary directory and open it with OpenUserFile, so a record's place in
 * the list is its record number.
 */
#include "bbsdata/user_record.h"
#include "bbsdata/bbs_files.h"

#include <gtest/gtest.h>

#include "patterned_image.h"
#include "support/temp_dir.h"

namespace {
// The three fields are set over a Patterned image, so the rest of the record has content of its
// own that a stray write could disturb.
UserRecord User(std::string_view name, std::string_view realName, uint8_t mail = 0) {
  UserRecord user = Patterned<UserRecord>(uint8_t(name.size()));
  user.SetName(name);
  user.SetRealName(realName);
  user.SetMailWaiting(mail);
  return user;
}

void WriteUsers(const TempDir& dir, const std::vector<UserRecord>& users) {
  std::string bytes;
  for (const UserRecord& u : users) bytes += AsBytes(u.Raw);
  dir.WriteFile("DATA/USERS.DAT", bytes);
}
}  // namespace

TEST(UserRecord, FieldsSitAtTheirOffsets) {
  UserRecord user;
  user.SetName("AB");
  user.SetRealName("C");
  user.SetMailWaiting(7);
  // Each name is a length byte followed by its characters. The whole array is compared, so a
  // setter that touched any other byte would fail here too.
  std::array<uint8_t, UserRecord::Size> want{};
  want[0] = 2, want[1] = 'A', want[2] = 'B', want[37] = 1, want[38] = 'C', want[456] = 7;
  EXPECT_EQ(user.Raw, want);
}

TEST(UserRecord, FindByName) {
  TempDir dir;
  WriteUsers(dir, {User("NEW USER", "Template"), User("SYSOP", "Ada Sysop"),
                   User("DARK KNIGHT", "Robin Hood"), User("ROBIN HOOD", "Someone Else"),
                   User("SAME NAME", "A"), User("SAME NAME", "B")});
  auto users = OpenUserFile("DATA\\");
  ASSERT_TRUE(users);
  struct Case {
    const char* query;
    bool found;
    uint32_t record;
    const char* name;
    const char* realName;
  };
  // A query must match all of Name or RealName, in any case: a trailing blank or a mere beginning
  // finds nothing. With several matches the last record wins, as for "same name", held by records
  // 4 and 5.
  for (const Case& c : {
           Case{"sysop", true, 1, "SYSOP", "Ada Sysop"},
           Case{"ada sysop", true, 1, "SYSOP", "Ada Sysop"},
           Case{"new user", true, 0, "NEW USER", "Template"},
           // RealName of record 2, then Name of record 3: the later record.
           Case{"Robin Hood", true, 3, "ROBIN HOOD", "Someone Else"},
           Case{"same name", true, 5, "SAME NAME", "B"},
           Case{"SYSOP ", false, 0, "", ""},
           Case{"SYS", false, 0, "", ""},
       }) {
    auto found = FindUserByName(*users, c.query);
    // ASSERT, because the lines below dereference `found`.
    ASSERT_EQ(found.has_value(), c.found) << c.query;
    if (!found) continue;
    EXPECT_EQ(found->RecordNumber, c.record) << c.query;
    EXPECT_EQ(found->Name, c.name) << c.query;
    EXPECT_EQ(found->RealName, c.realName) << c.query;
  }
}

TEST(UserRecord, RaiseMailWaiting) {
  TempDir dir;
  const std::vector<UserRecord> stored = {User("NEW USER", "", 5), User("SYSOP", "", 3),
                                          User("FULL", "", 255)};
  struct Case {
    uint16_t userNumber;
    bool changed;
    std::vector<uint8_t> mail;
  };
  // Only user 1 can be raised, from 3 to 4. Record 0 is refused, record 2 is at 255 and would wrap
  // to 0, and 3 is the first number past the end.
  for (const Case& c :
       {Case{1, true, {5, 4, 255}}, Case{0, false, {5, 3, 255}}, Case{2, false, {5, 3, 255}},
        Case{3, false, {5, 3, 255}}, Case{65535, false, {5, 3, 255}}}) {
    // Written anew for each case, so that one raise does not carry into the next.
    WriteUsers(dir, stored);
    auto users = OpenUserFile("DATA\\");
    ASSERT_TRUE(users);
    EXPECT_EQ(RaiseMailWaiting(*users, c.userNumber), c.changed) << c.userNumber;
    std::vector<UserRecord> after = users->ReadAll();
    ASSERT_EQ(after.size(), 3u);
    for (size_t k = 0; k < 3; ++k) {
      EXPECT_EQ(after[k].MailWaiting(), c.mail[k]) << c.userNumber << " record " << k;
      // Byte 456 is the waiting count; it is the only byte that may differ.
      std::vector<size_t> diff = Differences(stored[k].Raw, after[k].Raw);
      EXPECT_TRUE(diff.empty() || diff == std::vector<size_t>{456}) << k;
    }
  }
}

TEST(UserRecord, MissingFileOpensNothing) {
  TempDir dir;
  EXPECT_FALSE(OpenUserFile("DATA\\"));
}
