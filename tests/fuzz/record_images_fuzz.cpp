// The record images read from the BBS's files and our own: MBASES.DAT,
// message headers, USERS.DAT, TARNBEK.DAT, TWITS.DAT and RENEGADE.DAT. The
// input fills each image (repeated to its size). One table per record names
// each field with the offset, type and length its file's layout documents,
// written down here apart from the code's own layout, and one checker holds
// every accessor to it: a number reads as the little-endian bytes there, a
// string as its length byte (cut to the field) and that many bytes; writing
// back what was read leaves the image as it was (a damaged length byte
// mended to the field's length), and writing another value changes no byte
// outside the field.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "bbsdata/area_record.h"
#include "bbsdata/area_table.h"
#include "bbsdata/companion_record.h"
#include "bbsdata/message_header.h"
#include "bbsdata/settings_record.h"
#include "bbsdata/system_config.h"
#include "bbsdata/user_record.h"
#include "support/fuzz_support.h"

namespace {

enum class Kind { Text, U8, U16, I16, I32, U32 };

size_t WidthOf(Kind kind) {
  switch (kind) {
    case Kind::U8:
      return 1;
    case Kind::U16:
    case Kind::I16:
      return 2;
    case Kind::I32:
    case Kind::U32:
      return 4;
    case Kind::Text:
      break;
  }
  return 0;
}

// The number at `at` as the layouts define it: little-endian, signed where
// they say so.
int64_t NumberAt(std::span<const uint8_t> raw, size_t at, Kind kind) {
  uint64_t value = 0;
  for (size_t i = WidthOf(kind); i-- > 0;) value = value << 8 | raw[at + i];
  if (kind == Kind::I16) return int64_t(int16_t(uint16_t(value)));
  if (kind == Kind::I32) return int64_t(int32_t(uint32_t(value)));
  return int64_t(value);
}

// Another value of the type: every bit of it flipped.
int64_t Other(int64_t value, Kind kind) {
  switch (kind) {
    case Kind::U8:
      return 0xFF - value;
    case Kind::U16:
      return 0xFFFF - value;
    case Kind::U32:
      return 0xFFFFFFFF - value;
    default:
      return ~value;
  }
}

std::string BytesOf(const BbsText& text) {
  return text.Bytes();
}
std::string BytesOf(std::string text) {
  return text;
}

// A string's length byte and the most characters of its field.
struct LengthByte {
  size_t At;
  size_t Max;
};

// One field of a record R: where its layout puts it, and the record's own
// accessors for it. A field without setters is read-only. Writing back what
// was read mends one damaged length byte at most: a string's own, or, for a
// number written with the entry it belongs to, that entry's name's.
template <class R>
struct Field {
  std::string Name;
  size_t At;
  Kind Type;
  size_t Max;  // the most characters of a Text
  std::optional<LengthByte> Mends;
  std::function<std::string(R&)> GetText;
  std::function<void(R&, std::string_view)> SetText;
  std::function<int64_t(R&)> GetNumber;
  std::function<void(R&, int64_t)> SetNumber;
};

template <class R, class Get, class Set = std::nullptr_t>
Field<R> Text(std::string name, size_t at, size_t max, Get get, Set set = nullptr) {
  Field<R> field{std::move(name), at, Kind::Text, max, LengthByte{at, max}, {}, {}, {}, {}};
  field.GetText = [get](R& r) { return BytesOf(std::invoke(get, r)); };
  if constexpr (!std::is_null_pointer_v<Set>) {
    field.SetText = [set](R& r, std::string_view t) { std::invoke(set, r, t); };
  }
  return field;
}

template <class R, class Get, class Set = std::nullptr_t>
Field<R> Number(std::string name, size_t at, Kind type, Get get, Set set = nullptr) {
  Field<R> field{std::move(name), at, type, 0, std::nullopt, {}, {}, {}, {}};
  field.GetNumber = [get](R& r) { return int64_t(std::invoke(get, r)); };
  if constexpr (!std::is_null_pointer_v<Set>) {
    using Value = std::remove_cvref_t<std::invoke_result_t<Get, R&>>;
    field.SetNumber = [set](R& r, int64_t v) { std::invoke(set, r, Value(v)); };
  }
  return field;
}

// Whether the two images agree everywhere but in [from, from + count).
bool SameOutside(std::span<const uint8_t> a, std::span<const uint8_t> b, size_t from,
                 size_t count) {
  return std::equal(a.begin(), a.begin() + long(from), b.begin()) &&
         std::equal(a.begin() + long(from + count), a.end(), b.begin() + long(from + count));
}

// The image as writing back what was read leaves it.
template <class R>
std::vector<uint8_t> Mended(const Field<R>& field, std::vector<uint8_t> image) {
  if (field.Mends) {
    image[field.Mends->At] = uint8_t(std::min<size_t>(image[field.Mends->At], field.Mends->Max));
  }
  return image;
}

template <class R>
void CheckText(R& record, const Field<R>& field, const std::vector<uint8_t>& before) {
  std::span<uint8_t> raw = record.Raw;
  const size_t at = field.At;
  const std::string text = field.GetText(record);
  FUZZ_CHECK(text.size() == std::min<size_t>(before[at], field.Max));
  FUZZ_CHECK(std::equal(text.begin(), text.end(), before.begin() + long(at) + 1,
                        [](char a, uint8_t b) { return uint8_t(a) == b; }));
  if (!field.SetText) return;
  field.SetText(record, text);
  // A damaged length byte is mended to the field's length; nothing else moves.
  const std::vector<uint8_t> mended = Mended(field, before);
  FUZZ_CHECK(std::equal(raw.begin(), raw.end(), mended.begin()));
  // A text too long for the field fills it and stops there.
  field.SetText(record, std::string(field.Max + 3, 'T'));
  FUZZ_CHECK(raw[at] == field.Max);
  FUZZ_CHECK(std::all_of(raw.begin() + long(at) + 1, raw.begin() + long(at + 1 + field.Max),
                         [](uint8_t b) { return b == 'T'; }));
  FUZZ_CHECK(SameOutside(raw, mended, at, 1 + field.Max));
}

template <class R>
void CheckNumber(R& record, const Field<R>& field, const std::vector<uint8_t>& before) {
  std::span<uint8_t> raw = record.Raw;
  const int64_t value = field.GetNumber(record);
  FUZZ_CHECK(value == NumberAt(before, field.At, field.Type));
  if (!field.SetNumber) return;
  field.SetNumber(record, value);
  const std::vector<uint8_t> mended = Mended(field, before);
  FUZZ_CHECK(std::equal(raw.begin(), raw.end(), mended.begin()));
  const int64_t other = Other(value, field.Type);
  field.SetNumber(record, other);
  FUZZ_CHECK(NumberAt(raw, field.At, field.Type) == other);
  FUZZ_CHECK(field.GetNumber(record) == other);
  FUZZ_CHECK(SameOutside(raw, mended, field.At, WidthOf(field.Type)));
}

// Every field of the table on the record's image; the image is put back
// after each.
template <class R>
void CheckFields(R& record, const std::vector<Field<R>>& fields) {
  const std::vector<uint8_t> before(record.Raw.begin(), record.Raw.end());
  for (const Field<R>& field : fields) {
    FUZZ_CHECK(field.At + (field.Type == Kind::Text ? 1 + field.Max : WidthOf(field.Type)) <=
               record.Raw.size());
    if (field.Type == Kind::Text) {
      CheckText(record, field, before);
    } else {
      CheckNumber(record, field, before);
    }
    std::copy(before.begin(), before.end(), record.Raw.begin());
  }
}

// MBASES.DAT, 272 bytes.
const std::vector<Field<AreaRecord>>& AreaFields() {
  using R = AreaRecord;
  static const std::vector<Field<R>> fields{
      Text<R>("Description", 0, 40, &R::Description, &R::SetDescription),
      Text<R>("FileName", 41, 8, &R::FileName, &R::SetFileName),
      Text<R>("Path", 50, 40, &R::Path, &R::SetPath),
      Text<R>("Acs", 91, 20, &R::Acs, &R::SetAcs),
      Text<R>("PostAcs", 112, 20, &R::PostAcs, &R::SetPostAcs),
      Text<R>("MciAcs", 133, 20, &R::MciAcs, &R::SetMciAcs),
      Text<R>("SysOpAcs", 154, 20, &R::SysOpAcs, &R::SetSysOpAcs),
      Number<R>("MaxMessages", 175, Kind::U16, &R::MaxMessages, &R::SetMaxMessages),
      Number<R>("Anonymous", 177, Kind::U8, &R::Anonymous, &R::SetAnonymous),
      Text<R>("Password", 178, 20, &R::Password, &R::SetPassword),
      Number<R>("BaseFlags", 199, Kind::U16, &R::BaseFlags, &R::SetBaseFlags),
      Number<R>("BaseType", 201, Kind::I16, &R::BaseType, &R::SetBaseType),
      Text<R>("OriginLine", 203, 50, &R::OriginLine, &R::SetOriginLine),
      Number<R>("TextColour", 254, Kind::U8, &R::TextColour, &R::SetTextColour),
      Number<R>("QuoteColour", 255, Kind::U8, &R::QuoteColour, &R::SetQuoteColour),
      Number<R>("TearColour", 256, Kind::U8, &R::TearColour, &R::SetTearColour),
      Number<R>("OriginColour", 257, Kind::U8, &R::OriginColour, &R::SetOriginColour),
      Number<R>("AddressIndex", 258, Kind::U8, &R::AddressIndex, &R::SetAddressIndex),
  };
  return fields;
}

// TARNBEK.DAT, 261 bytes: the area's bytes 0 to 200, then its later fields
// 2 bytes lower, then our own three.
const std::vector<Field<CompanionRecord>>& CompanionFields() {
  using R = CompanionRecord;
  static const std::vector<Field<R>> fields{
      Text<R>("Description", 0, 40, &R::Description, &R::SetDescription),
      Text<R>("FileName", 41, 8, &R::FileName, &R::SetFileName),
      Text<R>("Path", 50, 40, &R::Path, &R::SetPath),
      Text<R>("Acs", 91, 20, &R::Acs, &R::SetAcs),
      Text<R>("PostAcs", 112, 20, &R::PostAcs, &R::SetPostAcs),
      Text<R>("MciAcs", 133, 20, &R::MciAcs, &R::SetMciAcs),
      Text<R>("SysOpAcs", 154, 20, &R::SysOpAcs, &R::SetSysOpAcs),
      Number<R>("MaxMessages", 175, Kind::U16, &R::MaxMessages, &R::SetMaxMessages),
      Number<R>("Anonymous", 177, Kind::U8, &R::Anonymous, &R::SetAnonymous),
      Text<R>("Password", 178, 20, &R::Password, &R::SetPassword),
      Number<R>("BaseFlags", 199, Kind::U16, &R::BaseFlags, &R::SetBaseFlags),
      Text<R>("OriginLine", 201, 50, &R::OriginLine, &R::SetOriginLine),
      Number<R>("TextColour", 252, Kind::U8, &R::TextColour, &R::SetTextColour),
      Number<R>("QuoteColour", 253, Kind::U8, &R::QuoteColour, &R::SetQuoteColour),
      Number<R>("TearColour", 254, Kind::U8, &R::TearColour, &R::SetTearColour),
      Number<R>("OriginColour", 255, Kind::U8, &R::OriginColour, &R::SetOriginColour),
      Number<R>("AddressIndex", 256, Kind::U8, &R::AddressIndex, &R::SetAddressIndex),
      Number<R>("Tagged", 257, Kind::U8, &R::Tagged, &R::SetTagged),
      Number<R>("ScanForTwits", 258, Kind::U8, &R::ScanForTwits, &R::SetScanForTwits),
      Number<R>("DaysToDelete", 259, Kind::I16, &R::DaysToDelete, &R::SetDaysToDelete),
  };
  return fields;
}

// USERS.DAT, 512 bytes: the three fields we use.
const std::vector<Field<UserRecord>>& UserFields() {
  using R = UserRecord;
  static const std::vector<Field<R>> fields{
      Text<R>("Name", 0, 36, &R::Name, &R::SetName),
      Text<R>("RealName", 37, 36, &R::RealName, &R::SetRealName),
      Number<R>("MailWaiting", 456, Kind::U8, &R::MailWaiting, &R::SetMailWaiting),
  };
  return fields;
}

// A message header's party (122 bytes) at `base`: the sender's at 0, the
// recipient's at 122.
void AddParty(std::vector<Field<MessageHeader>>& fields, const std::string& who, size_t base) {
  using R = MessageHeader;
  auto party = [base](R& h) { return base == 0 ? h.From() : h.To(); };
  fields.push_back(Number<R>(
      who + ".UserNumber", base + 1, Kind::U16, [party](R& h) { return party(h).UserNumber(); },
      [party](R& h, uint16_t v) { party(h).SetUserNumber(v); }));
  fields.push_back(Text<R>(
      who + ".Name", base + 3, 36, [party](R& h) { return party(h).Name(); },
      [party](R& h, std::string_view t) { party(h).SetName(t); }));
  fields.push_back(Text<R>(
      who + ".RealName", base + 40, 36, [party](R& h) { return party(h).RealName(); },
      [party](R& h, std::string_view t) { party(h).SetRealName(t); }));
  fields.push_back(Text<R>(
      who + ".AltName", base + 77, 36, [party](R& h) { return party(h).AltName(); },
      [party](R& h, std::string_view t) { party(h).SetAltName(t); }));
  // Zone, net, node, point: one address, set whole.
  using Part = uint16_t NetAddress::*;
  const std::pair<const char*, Part> parts[] = {{".Zone", &NetAddress::Zone},
                                                {".Net", &NetAddress::Net},
                                                {".Node", &NetAddress::Node},
                                                {".Point", &NetAddress::Point}};
  size_t at = base + 114;
  for (auto [name, part] : parts) {
    fields.push_back(Number<R>(
        who + name, at, Kind::U16, [party, part](R& h) { return party(h).Address().*part; },
        [party, part](R& h, uint16_t v) {
          NetAddress address = party(h).Address();
          address.*part = v;
          party(h).SetAddress(address);
        }));
    at += 2;
  }
}

// A message header, 326 bytes.
const std::vector<Field<MessageHeader>>& HeaderFields() {
  using R = MessageHeader;
  static const std::vector<Field<R>> fields = [] {
    std::vector<Field<R>> all;
    AddParty(all, "From", 0);
    AddParty(all, "To", 122);
    all.push_back(Number<R>("TextStart", 244, Kind::I32, &R::TextStart, &R::SetTextStart));
    all.push_back(Number<R>("TextLength", 248, Kind::U16, &R::TextLength, &R::SetTextLength));
    // The BBS's seconds, unsigned: a stamp past 2038 is a later date, not an earlier one.
    all.push_back(Number<R>("DateStamp", 252, Kind::U32, &R::DateStamp, &R::SetDateStamp));
    all.push_back(Number<R>("Status", 257, Kind::U8, &R::Status, &R::SetStatus));
    all.push_back(Text<R>("Subject", 260, 40, &R::Subject, &R::SetSubject));
    all.push_back(Text<R>("OriginDate", 301, 19, &R::OriginDate, &R::SetOriginDate));
    all.push_back(Number<R>("ConfigFlags", 322, Kind::U16, &R::ConfigFlags, &R::SetConfigFlags));
    return all;
  }();
  return fields;
}

// TWITS.DAT, 12952 bytes: the ten twits and their counters, table entries at
// both ends and in the middle of the 1024 (each 12 bytes from 390 on), the
// log file name and the five log toggles.
const std::vector<Field<SettingsRecord>>& SettingsFields() {
  using R = SettingsRecord;
  static const std::vector<Field<R>> fields = [] {
    std::vector<Field<R>> all;
    for (int slot = 0; slot < 10; ++slot) {
      const std::string n = std::to_string(slot);
      all.push_back(Text<R>(
          "TwitName" + n, 37 * size_t(slot), 36, [slot](R& s) { return s.TwitName(slot); },
          [slot](R& s, std::string_view t) { s.SetTwitName(slot, t); }));
      all.push_back(Number<R>(
          "TwitCount" + n, 370 + 2 * size_t(slot), Kind::I16,
          [slot](R& s) { return s.TwitCount(slot); },
          [slot](R& s, int16_t v) { s.SetTwitCount(slot, v); }));
    }
    for (int k : {0, 1, 2, 511, 512, 1021, 1022, 1023}) {
      const std::string n = std::to_string(k);
      const size_t at = 390 + 12 * size_t(k);
      auto change = [k](R& s, auto&& edit) {
        AreaSettings entry = s.Area(k);
        edit(entry);
        s.SetArea(k, entry);
      };
      all.push_back(Text<R>(
          "Area" + n + ".FileName", at, 8, [k](R& s) { return s.Area(k).FileName; },
          [change](R& s, std::string_view t) {
            change(s, [t](AreaSettings& e) { e.FileName = std::string(t); });
          }));
      all.push_back(Number<R>(
          "Area" + n + ".ScanForTwits", at + 9, Kind::U8,
          [k](R& s) { return s.Area(k).ScanForTwits; },
          [change](R& s, uint8_t v) { change(s, [v](AreaSettings& e) { e.ScanForTwits = v; }); }));
      all.back().Mends = LengthByte{at, 8};
      all.push_back(Number<R>(
          "Area" + n + ".DaysToDelete", at + 10, Kind::I16,
          [k](R& s) { return s.Area(k).DaysToDelete; },
          [change](R& s, int16_t v) { change(s, [v](AreaSettings& e) { e.DaysToDelete = v; }); }));
      all.back().Mends = LengthByte{at, 8};
    }
    all.push_back(Text<R>(
        "LogFileName", 12934, 12, [](R& s) { return s.LogFileName(); },
        [](R& s, std::string_view t) { s.SetLogFileName(t); }));
    for (int i = 0; i < 5; ++i) {
      all.push_back(Number<R>(
          "LogToggle" + std::to_string(i), 12947 + size_t(i), Kind::U8,
          [i](R& s) { return s.LogToggle(i); }, [i](R& s, uint8_t v) { s.SetLogToggle(i, v); }));
    }
    return all;
  }();
  return fields;
}

// RENEGADE.DAT, 9471 bytes, read only. A path is read no further than the
// next field documented after it (and never past 255 characters).
const std::vector<Field<SystemConfig>>& ConfigFields() {
  using R = SystemConfig;
  static const std::vector<Field<R>> fields = [] {
    std::vector<Field<R>> all{
        Text<R>("DataPath", 0, 164 - 1, &R::DataPath),
        Text<R>("MsgPath", 164, 255, &R::MsgPath),
        Text<R>("NetmailPath", 5956, 255, &R::NetmailPath),
        Text<R>("DefaultOrigin", 6387, 6446 - 6387 - 1, &R::DefaultOrigin),
        Number<R>("ConfigFlags", 6446, Kind::U16, &R::ConfigFlags),
    };
    for (int i = 0; i < 10; ++i) {
      const size_t at = 6448 + 8 * size_t(i);
      const std::string n = "Address" + std::to_string(i);
      all.push_back(Number<R>(n + ".Zone", at, Kind::U16, [i](R& c) { return c.Address(i).Zone; }));
      all.push_back(
          Number<R>(n + ".Net", at + 2, Kind::U16, [i](R& c) { return c.Address(i).Net; }));
      all.push_back(
          Number<R>(n + ".Node", at + 4, Kind::U16, [i](R& c) { return c.Address(i).Node; }));
      all.push_back(
          Number<R>(n + ".Point", at + 6, Kind::U16, [i](R& c) { return c.Address(i).Point; }));
    }
    return all;
  }();
  return fields;
}

// Repeats the input until the image is full: the bytes 1 2 3 become 1 2 3 1 2 3 and so on. An
// empty input leaves the zeros of the initialiser; the test of size comes first because i % size
// would otherwise divide by zero.
template <size_t N>
std::array<uint8_t, N> Image(const uint8_t* data, size_t size) {
  std::array<uint8_t, N> raw{};
  for (size_t i = 0; size > 0 && i < N; ++i) raw[i] = data[i % size];
  return raw;
}

// What the editor, the listing and the twit filter make of a record.
void CheckAreaViews(const AreaRecord& a) {
  FUZZ_CHECK(FlagSummary(a.BaseFlags()).size() == 14);
  FUZZ_CHECK(AnonymousName(a.Anonymous()).empty() == (a.Anonymous() > 4));
  FUZZ_CHECK(AnonymousChoice(a.Anonymous()).empty() == (a.Anonymous() > 4));
  FUZZ_CHECK(a.IsEchomail() == (NumberAt(a.Raw, 201, Kind::I16) == 1));
}

void CheckCompanionBuild(const AreaRecord& area, const SettingsRecord& settings) {
  CompanionRecord c = BuildCompanionRecord(area, settings);
  FUZZ_CHECK(c.Description() == area.Description());
  FUZZ_CHECK(c.FileName() == area.FileName());
  FUZZ_CHECK(c.Path() == area.Path());
  FUZZ_CHECK(c.Password() == area.Password());
  FUZZ_CHECK(c.OriginLine() == area.OriginLine());
  FUZZ_CHECK(c.BaseFlags() == area.BaseFlags());
  FUZZ_CHECK(c.AddressIndex() == area.AddressIndex());
  // Every length byte of the copy fits its field.
  for (const Field<CompanionRecord>& field : CompanionFields()) {
    if (field.Type == Kind::Text) FUZZ_CHECK(c.Raw[field.At] <= field.Max);
  }
  AreaSettings found = LookUpAreaSettings(settings, area.FileName().Bytes());
  FUZZ_CHECK(c.Tagged() == 0);
  FUZZ_CHECK(c.ScanForTwits() == found.ScanForTwits);
  FUZZ_CHECK(c.DaysToDelete() == found.DaysToDelete);
  (void)TwitScanWanted(settings, area.FileName().Bytes());
  CompanionRecord copy = c;
  CheckFields(copy, CompanionFields());
}

void CheckConfigViews(const SystemConfig& config) {
  for (int i = 0; i < 10; ++i) {
    std::string text = FormatAddress(config.Address(i));
    FUZZ_CHECK(text.size() >= 7 && text.size() <= 23);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  AreaRecord area;
  area.Raw = Image<AreaRecord::Size>(data, size);
  CheckFields(area, AreaFields());
  CheckAreaViews(area);
  CompanionRecord companion;
  companion.Raw = Image<CompanionRecord::Size>(data, size);
  CheckFields(companion, CompanionFields());
  UserRecord user;
  user.Raw = Image<UserRecord::Size>(data, size);
  CheckFields(user, UserFields());
  MessageHeader header;
  header.Raw = Image<MessageHeader::Size>(data, size);
  CheckFields(header, HeaderFields());
  for (const MessageParty party : {header.From(), header.To()}) {
    (void)FormatAddress(party.Address());
  }
  SettingsRecord settings;
  settings.Raw = Image<SettingsRecord::Size>(data, size);
  CheckFields(settings, SettingsFields());
  FUZZ_CHECK(settings.Log().FileName == settings.LogFileName());
  CheckCompanionBuild(area, settings);
  SystemConfig config;
  config.Raw = Image<SystemConfig::Size>(data, size);
  CheckFields(config, ConfigFields());
  CheckConfigViews(config);
  return 0;
}
