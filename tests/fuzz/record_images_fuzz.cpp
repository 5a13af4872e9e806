// The record images read from the BBS's files and our own: MBASES.DAT,
// message headers, USERS.DAT, TARNBEK.DAT, TWITS.DAT and RENEGADE.DAT. The
// input fills each image (repeated to its size); every accessor is decoded,
// no string is read past its field, and writing back what was read leaves
// the image as it was whenever the length byte fits the field.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "bbsdata/area_record.h"
#include "bbsdata/area_table.h"
#include "bbsdata/companion_record.h"
#include "bbsdata/message_header.h"
#include "bbsdata/settings_record.h"
#include "bbsdata/system_config.h"
#include "bbsdata/user_record.h"
#include "support/fuzz_support.h"

namespace {

// Repeats the input until the image is full: the bytes 1 2 3 become 1 2 3 1 2 3 and so on. An
// empty input leaves the zeros of the initialiser; the test of size comes first because i % size
// would otherwise divide by zero.
template <size_t N>
std::array<uint8_t, N> Image(const uint8_t* data, size_t size) {
  std::array<uint8_t, N> raw{};
  for (size_t i = 0; size > 0 && i < N; ++i) raw[i] = data[i % size];
  return raw;
}

// Text getters return either a BbsText or a plain std::string; the two overloads give CheckText
// one type to compare.
std::string TextOf(const BbsText& text) {
  return text.Bytes();
}
std::string TextOf(std::string text) {
  return text;
}

// A string field at `at` of up to max characters.
template <size_t N, class Get, class Set>
void CheckText(std::array<uint8_t, N>& raw, size_t at, size_t max, Get get, Set set) {
  // raw must be the image of the very record that get and set work on, since the effect of set is
  // looked for here. With max 8 and a length byte of 200, the text has to be 8 characters, set has
  // to bring the byte down to 8, and the byte is then put back to 200.
  const std::array<uint8_t, N> before = raw;
  const std::string text = TextOf(get());
  FUZZ_CHECK(text.size() == std::min<size_t>(raw[at], max));
  // The characters start one byte after the length byte. The cast lets bytes from 0x80 up compare
  // equal where char is signed.
  FUZZ_CHECK(std::equal(text.begin(), text.end(), raw.begin() + long(at) + 1,
                        [](char a, uint8_t b) { return uint8_t(a) == b; }));
  set(text);
  // The whole image is compared, so a setter that blanked the unused tail of the field after a
  // short text would fail here.
  if (before[at] <= max) {
    FUZZ_CHECK(raw == before);
  } else {
    // A damaged length byte is mended to the field's length; nothing else moves.
    FUZZ_CHECK(raw[at] == max);
    // Putting the damaged byte back lets one comparison cover every other byte and hands the next
    // check the input as it came.
    raw[at] = before[at];
    FUZZ_CHECK(raw == before);
  }
}

template <size_t N, class Get, class Set>
void CheckNumber(std::array<uint8_t, N>& raw, Get get, Set set) {
  // A getter that loses bits, or a setter that touches a neighbouring byte, shows as a difference
  // in the image.
  const std::array<uint8_t, N> before = raw;
  set(get());
  FUZZ_CHECK(raw == before);
}

void CheckArea(AreaRecord& a) {
  namespace L = AreaLayout;
  namespace M = AreaMax;
// Pairs the getter F with the setter SetF. The lambdas refer to the record by the name a, so a
// function that uses TEXT or NUMBER needs one of that name in scope.
#define TEXT(F, AT, MAX) \
  CheckText(             \
      a.Raw, AT, MAX, [&] { return a.F(); }, [&](std::string_view t) { a.Set##F(t); })
#define NUMBER(F) \
  CheckNumber(    \
      a.Raw, [&] { return a.F(); }, [&](auto v) { a.Set##F(v); })
  TEXT(Description, L::Description, M::Description);
  TEXT(FileName, L::FileName, M::FileName);
  TEXT(Path, L::Path, M::Path);
  TEXT(Acs, L::Acs, M::Acs);
  TEXT(PostAcs, L::PostAcs, M::Acs);
  TEXT(MciAcs, L::MciAcs, M::Acs);
  TEXT(SysOpAcs, L::SysOpAcs, M::Acs);
  TEXT(Password, L::Password, M::Password);
  TEXT(OriginLine, L::OriginLine, M::OriginLine);
  NUMBER(MaxMessages);
  NUMBER(Anonymous);
  NUMBER(BaseFlags);
  NUMBER(BaseType);
  NUMBER(TextColour);
  NUMBER(QuoteColour);
  NUMBER(TearColour);
  NUMBER(OriginColour);
  NUMBER(AddressIndex);
  FUZZ_CHECK(FlagSummary(a.BaseFlags()).size() == 14);
  // Values 0 to 4 have a name and a choice text; from 5 up, both must come back empty.
  FUZZ_CHECK(AnonymousName(a.Anonymous()).empty() == (a.Anonymous() > 4));
  FUZZ_CHECK(AnonymousChoice(a.Anonymous()).empty() == (a.Anonymous() > 4));
  (void)a.IsEchomail();
}

void CheckCompanion(CompanionRecord& c) {
  namespace L = CompanionLayout;
  namespace M = AreaMax;
  auto& a = c;  // the macros name the record a
  TEXT(Description, L::Description, M::Description);
  TEXT(FileName, L::FileName, M::FileName);
  TEXT(Path, L::Path, M::Path);
  TEXT(Acs, L::Acs, M::Acs);
  TEXT(PostAcs, L::PostAcs, M::Acs);
  TEXT(MciAcs, L::MciAcs, M::Acs);
  TEXT(SysOpAcs, L::SysOpAcs, M::Acs);
  TEXT(Password, L::Password, M::Password);
  TEXT(OriginLine, L::OriginLine, M::OriginLine);
  NUMBER(MaxMessages);
  NUMBER(Anonymous);
  NUMBER(BaseFlags);
  NUMBER(TextColour);
  NUMBER(QuoteColour);
  NUMBER(TearColour);
  NUMBER(OriginColour);
  NUMBER(AddressIndex);
  NUMBER(Tagged);
  NUMBER(ScanForTwits);
  NUMBER(DaysToDelete);
}

void CheckUser(UserRecord& a) {
  TEXT(Name, UserLayout::Name, UserRecord::kMaxName);
  TEXT(RealName, UserLayout::RealName, UserRecord::kMaxName);
  NUMBER(MailWaiting);
}

// base and from have to select the same party: base places the expected bytes in h.Raw, from picks
// the accessor. party() is fetched anew for each call, and a write through it has to reach h.Raw,
// or a damaged length byte would not come back mended.
void CheckParty(MessageHeader& h, size_t base, bool from) {
  auto party = [&] { return from ? h.From() : h.To(); };
  namespace P = PartyLayout;
  CheckText(
      h.Raw, base + P::Name, P::kMaxName, [&] { return party().Name(); },
      [&](std::string_view t) { party().SetName(t); });
  CheckText(
      h.Raw, base + P::RealName, P::kMaxName, [&] { return party().RealName(); },
      [&](std::string_view t) { party().SetRealName(t); });
  CheckText(
      h.Raw, base + P::AltName, P::kMaxName, [&] { return party().AltName(); },
      [&](std::string_view t) { party().SetAltName(t); });
  CheckNumber(
      h.Raw, [&] { return party().UserNumber(); }, [&](auto v) { party().SetUserNumber(v); });
  CheckNumber(
      h.Raw, [&] { return party().Address(); }, [&](auto v) { party().SetAddress(v); });
  (void)FormatAddress(party().Address());
}

void CheckHeader(MessageHeader& a) {
  CheckParty(a, HeaderLayout::From, true);
  CheckParty(a, HeaderLayout::To, false);
  TEXT(Subject, HeaderLayout::Subject, MessageHeader::kMaxSubject);
  TEXT(OriginDate, HeaderLayout::OriginDate, MessageHeader::kMaxOriginDate);
  NUMBER(TextStart);
  NUMBER(TextLength);
  NUMBER(DateStamp);
  NUMBER(Status);
  NUMBER(ConfigFlags);
  (void)a.Has(MessageStatus::Deleted);
}
#undef TEXT
#undef NUMBER

void CheckSettings(SettingsRecord& s) {
  for (int slot = 0; slot < SettingsRecord::kTwits; ++slot) {
    // Names lie 37 bytes apart, so slot 2 starts 74 bytes after slot 0.
    CheckText(
        s.Raw, SettingsLayout::TwitName + 37 * size_t(slot), SettingsRecord::kMaxTwitName,
        [&] { return s.TwitName(slot); }, [&](std::string_view t) { s.SetTwitName(slot, t); });
    CheckNumber(
        s.Raw, [&] { return s.TwitCount(slot); }, [&](int16_t v) { s.SetTwitCount(slot, v); });
  }
  for (int k = 0; k < SettingsRecord::kAreas; ++k) {
    size_t at = SettingsLayout::AreaTable + SettingsLayout::EntrySize * size_t(k);
    CheckText(
        s.Raw, at + SettingsLayout::EntryFileName, 8, [&] { return s.Area(k).FileName; },
        [&](std::string_view t) {
          // The setter takes a whole entry, so the current one is read, given the new name and
          // written back. That also holds the entry's other values to a lossless round trip, as
          // CheckText compares the entire image.
          AreaSettings entry = s.Area(k);
          entry.FileName = std::string(t);
          s.SetArea(k, entry);
        });
  }
  CheckText(
      s.Raw, SettingsLayout::LogFileName, SettingsRecord::kMaxLogFileName,
      [&] { return s.LogFileName(); }, [&](std::string_view t) { s.SetLogFileName(t); });
  for (int i = 0; i < 5; ++i) {
    CheckNumber(
        s.Raw, [&] { return s.LogToggle(i); }, [&](uint8_t v) { s.SetLogToggle(i, v); });
  }
  LogSettings log = s.Log();
  FUZZ_CHECK(log.FileName == s.LogFileName());
}

// Both records still hold the raw input, damaged length bytes included, because the checks run
// before this one restore what they change. The text getters clip to the field, so equal texts
// alone would not show a bad length byte in the copy; the loop over c.Raw does.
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
  namespace L = CompanionLayout;
  for (auto [at, max] : {std::pair{L::Description, AreaMax::Description},
                         {L::FileName, AreaMax::FileName},
                         {L::Path, AreaMax::Path},
                         {L::Acs, AreaMax::Acs},
                         {L::PostAcs, AreaMax::Acs},
                         {L::MciAcs, AreaMax::Acs},
                         {L::SysOpAcs, AreaMax::Acs},
                         {L::Password, AreaMax::Password},
                         {L::OriginLine, AreaMax::OriginLine}}) {
    FUZZ_CHECK(c.Raw[at] <= max);
  }
  // The settings entry found by the area's file name supplies the twit scan and the days, while
  // Tagged starts at 0.
  AreaSettings found = LookUpAreaSettings(settings, area.FileName().Bytes());
  FUZZ_CHECK(c.Tagged() == 0);
  FUZZ_CHECK(c.ScanForTwits() == found.ScanForTwits);
  FUZZ_CHECK(c.DaysToDelete() == found.DaysToDelete);
  (void)TwitScanWanted(settings, area.FileName().Bytes());
  // CheckCompanion writes through its argument, so it gets a copy and c stays as the image to
  // compare with.
  CompanionRecord copy = c;
  CheckCompanion(copy);
  FUZZ_CHECK(copy.Raw == c.Raw);
}

void CheckConfig(const SystemConfig& config) {
  namespace L = SystemConfigLayout;
  // Each path is read from its own field, never from the one after it.
  FUZZ_CHECK(config.DataPath().size() < L::MsgPath - L::DataPath);
  // Strictly less, because the length byte takes one byte of the distance between the two fields.
  FUZZ_CHECK(config.NetmailPath().size() < L::DefaultOrigin - L::NetmailPath);
  FUZZ_CHECK(config.DefaultOrigin().size() < L::ConfigFlags - L::DefaultOrigin);
  FUZZ_CHECK(config.MsgPath().size() <= 255);
  (void)config.ConfigFlags();
  for (int i = 0; i < 10; ++i) {
    std::string text = FormatAddress(config.Address(i));
    // The shortest text is 0:0/0.0 with 7 characters, the longest 65535:65535/65535.65535 with 23.
    FUZZ_CHECK(text.size() >= 7 && text.size() <= 23);
  }
}

}  // namespace

// Each image is filled from the start of the input, so one input tries the same bytes against six
// layouts.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  AreaRecord area;
  area.Raw = Image<AreaRecord::Size>(data, size);
  CheckArea(area);
  CompanionRecord companion;
  companion.Raw = Image<CompanionRecord::Size>(data, size);
  CheckCompanion(companion);
  UserRecord user;
  user.Raw = Image<UserRecord::Size>(data, size);
  CheckUser(user);
  MessageHeader header;
  header.Raw = Image<MessageHeader::Size>(data, size);
  CheckHeader(header);
  SettingsRecord settings;
  settings.Raw = Image<SettingsRecord::Size>(data, size);
  CheckSettings(settings);
  CheckCompanionBuild(area, settings);
  SystemConfig config;
  config.Raw = Image<SystemConfig::Size>(data, size);
  CheckConfig(config);
  return 0;
}
