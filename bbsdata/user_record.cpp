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

bool LowerMailWaiting(UserFile& users, uint16_t userNumber) {
  if (userNumber == 0 || userNumber >= users.Count()) return false;
  UserRecord user = users.Read(userNumber);
  if (user.MailWaiting() == 0) return false;
  user.SetMailWaiting(uint8_t(user.MailWaiting() - 1));
  users.Write(userNumber, user);
  return true;
}

bool RaiseMailWaiting(UserFile& users, uint16_t userNumber) {
  if (userNumber == 0 || userNumber >= users.Count()) return false;
  UserRecord user = users.Read(userNumber);
  if (user.MailWaiting() == UINT8_MAX) return false;
  user.SetMailWaiting(uint8_t(user.MailWaiting() + 1));
  users.Write(userNumber, user);
  return true;
}
