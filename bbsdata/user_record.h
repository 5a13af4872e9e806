// USERS.DAT: the BBS's user file, 512-byte records in the data directory.
// Only the two names and the count of waiting mail are ours to read; the
// rest of each record belongs to the BBS and goes back as it was read.
//
// A message header's UserNumber u names record u of this file, as the BBS's
// own mail tools seek it: auto-post writes the record number it found, and
// the private mail clean-up lowers the count of record u.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "bbsdata/le_bytes.h"
#include "bbsdata/typed_record_file.h"
#include "console/bbs_text.h"

namespace UserLayout {
constexpr size_t Name = 0, RealName = 37;  // 1+36 each
constexpr size_t MailWaiting = 456;        // uint8
}  // namespace UserLayout

struct UserRecord {
  static constexpr size_t Size = 512;
  static constexpr size_t kMaxName = 36;
  std::array<uint8_t, Size> Raw{};

  BbsText Name() const { return BbsText(GetPString(Raw, UserLayout::Name, kMaxName)); }
  void SetName(std::string_view t) { PutPString(Raw, UserLayout::Name, kMaxName, t); }
  BbsText RealName() const { return BbsText(GetPString(Raw, UserLayout::RealName, kMaxName)); }
  void SetRealName(std::string_view t) { PutPString(Raw, UserLayout::RealName, kMaxName, t); }
  uint8_t MailWaiting() const { return GetByte(Raw, UserLayout::MailWaiting); }
  void SetMailWaiting(uint8_t v) { PutByte(Raw, UserLayout::MailWaiting, v); }
};

// USERS.DAT, opened as DataPath + "USERS.DAT"; never created by this program.
using UserFile = TypedRecordFile<UserRecord>;
constexpr std::string_view kUserFileName = "USERS.DAT";

struct FoundUser {
  uint32_t RecordNumber = 0;  // also the user number to put in a header
  std::string Name;           // as stored, not upper-cased
  std::string RealName;
};

// The user whose Name or RealName equals the given name, both upper-cased
// (a-z only). Every record takes part, record 0 included; when several match
// the last one wins.
std::optional<FoundUser> FindUserByName(UserFile& users, std::string_view name);

// Raises MailWaiting of user number u (record u) by one for a message just
// posted to him, never past 255, and writes the record back. Nothing is
// changed for u = 0 (a party who is not a user) or for a number past the end
// of the file. Returns whether the record was rewritten.
bool RaiseMailWaiting(UserFile& users, uint16_t userNumber);

// The record of user number u when u names one (1 and up, inside the file).
std::optional<UserRecord> ReadNumberedUser(UserFile& users, uint16_t userNumber);
// Whether two records hold the same Name, byte for byte.
bool SameUserName(const UserRecord& user, std::string_view name);
