/*
 * Looks users up by name or number and raises their waiting-mail count. A name search gives a
 * record number that serves as the user number elsewhere, but a match in record 0 can't be raised,
 * since 0 means no user there.
 */
#include "bbsdata/user_record.h"
#include "bbsdata/bbs_files.h"

#include "console/text_helpers.h"

Opened<UserFile> OpenUserFile(std::string_view dataPath) {
  return UserFile::Open(std::string(dataPath) + std::string(kUserFileName));
}

std::optional<FoundUser> FindUserByName(UserFile& users, std::string_view name) {
  std::string wanted = UpperCase(name);
  std::optional<FoundUser> found;
  std::vector<UserRecord> records = users.ReadAll();
  for (uint32_t r = 0; r < records.size(); ++r) {
    const UserRecord& user = records[r];
    if (UpperCase(user.Name()) == wanted || UpperCase(user.RealName()) == wanted) {
      found = FoundUser{r, user.Name().Bytes(), user.RealName().Bytes()};
    }
  }
  return found;
}

std::optional<UserRecord> ReadNumberedUser(UserFile& users, uint16_t userNumber) {
  // With 100 records, numbers 1 to 99 pass.
  if (userNumber == 0 || userNumber >= users.Count()) return std::nullopt;
  return users.Read(userNumber);
}

// Case counts here, unlike in FindUserByName: "Joe" and "JOE" differ.
bool SameUserName(const UserRecord& user, std::string_view name) {
  return user.Name().Bytes() == name;
}

bool RaiseMailWaiting(UserFile& users, uint16_t userNumber) {
  if (userNumber == 0 || userNumber >= users.Count()) return false;
  // Another run of this program may change the same count meanwhile (an
  // auto-post on another node): the read-check-write is one, under the lock.
  const RecordLock lock = users.File().LockRecord(userNumber);
  std::optional<UserRecord> found = ReadNumberedUser(users, userNumber);
  // At 255 the cast below would wrap the count to 0, so a full count stays as it is.
  if (!found || found->MailWaiting() == UINT8_MAX) return false;
  UserRecord& user = *found;
  user.SetMailWaiting(uint8_t(user.MailWaiting() + 1));
  users.Write(userNumber, user);
  return true;
}
