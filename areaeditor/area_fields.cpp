#include "areaeditor/area_fields.h"

#include <array>
#include <cstddef>

#include "bbsdata/area_table.h"
#include "console/stop_request.h"

namespace {

// How the editor reaches one field: its copy between records (a companion
// record into another, or into its area record, which lacks the two
// TARNBEK.DAT-only fields), and for a string field its text.
struct FieldAccess {
  // Read only by the compile-time order check; lookups go by position.
  AreaField Field;
  void (*ToCompanion)(const CompanionRecord& from, CompanionRecord& to);
  void (*ToArea)(const CompanionRecord& from, AreaRecord& to);  // nothing for those two
  BbsText (*Text)(const CompanionRecord& record) = nullptr;     // string fields only
  void (*SetText)(CompanionRecord& record, std::string_view text) = nullptr;
};

// A field both records have, copied by `Copy` (from, to) for either kind.
template <class Copy>
constexpr FieldAccess Shared(AreaField field, Copy /*copy*/) {
  // The Copy argument only passes its type. The lambdas here capture nothing, so that they can
  // become function pointers, and they build a fresh Copy{} on each call; a Copy with captures
  // would not compile.
  return {field, [](const CompanionRecord& from, CompanionRecord& to) { Copy{}(from, to); },
          [](const CompanionRecord& from, AreaRecord& to) { Copy{}(from, to); }};
}

// A string field, reached through its getter and setter on either record.
template <class Get, class Set>
constexpr FieldAccess Text(AreaField field, Get /*get*/, Set /*set*/) {
  // Copies go through the same setter as SetText, so whatever the setter does to a typed text also
  // applies to a copied one.
  FieldAccess access =
      Shared(field, [](const CompanionRecord& from, auto& to) { Set{}(to, Get{}(from).Bytes()); });
  access.Text = [](const CompanionRecord& record) -> BbsText { return Get{}(record); };
  access.SetText = [](CompanionRecord& record, std::string_view text) { Set{}(record, text); };
  return access;
}

// A field only TARNBEK.DAT has.
template <class Copy>
constexpr FieldAccess CompanionOnly(AreaField field, Copy /*copy*/) {
  // ToArea is an empty function here, not a null pointer, so CopyField can call it without a test.
  return {field, [](const CompanionRecord& from, CompanionRecord& to) { Copy{}(from, to); },
          [](const CompanionRecord& /*from*/, AreaRecord& /*to*/) {}};
}

// In the order of AreaField.
constexpr std::array<FieldAccess, 16> kFields = {
    Text(
        AreaField::Description, [](const auto& r) { return r.Description(); },
        [](auto& r, std::string_view t) { r.SetDescription(t); }),
    Text(
        AreaField::FileName, [](const auto& r) { return r.FileName(); },
        [](auto& r, std::string_view t) { r.SetFileName(t); }),
    Text(
        AreaField::Path, [](const auto& r) { return r.Path(); },
        [](auto& r, std::string_view t) { r.SetPath(t); }),
    Text(
        AreaField::Acs, [](const auto& r) { return r.Acs(); },
        [](auto& r, std::string_view t) { r.SetAcs(t); }),
    Text(
        AreaField::PostAcs, [](const auto& r) { return r.PostAcs(); },
        [](auto& r, std::string_view t) { r.SetPostAcs(t); }),
    Text(
        AreaField::MciAcs, [](const auto& r) { return r.MciAcs(); },
        [](auto& r, std::string_view t) { r.SetMciAcs(t); }),
    Text(
        AreaField::SysOpAcs, [](const auto& r) { return r.SysOpAcs(); },
        [](auto& r, std::string_view t) { r.SetSysOpAcs(t); }),
    Shared(AreaField::MaxMessages,
           [](const CompanionRecord& from, auto& to) { to.SetMaxMessages(from.MaxMessages()); }),
    Shared(AreaField::Anonymous,
           [](const CompanionRecord& from, auto& to) { to.SetAnonymous(from.Anonymous()); }),
    Text(
        AreaField::Password, [](const auto& r) { return r.Password(); },
        [](auto& r, std::string_view t) { r.SetPassword(t); }),
    Shared(AreaField::BaseFlags,
           [](const CompanionRecord& from, auto& to) { to.SetBaseFlags(from.BaseFlags()); }),
    Shared(AreaField::Address,
           [](const CompanionRecord& from, auto& to) { to.SetAddressIndex(from.AddressIndex()); }),
    Shared(AreaField::Colours,
           [](const CompanionRecord& from, auto& to) {
             // Copying this field overwrites all four colours of the target, even when just one
             // was edited.
             to.SetTextColour(from.TextColour());
             to.SetQuoteColour(from.QuoteColour());
             to.SetTearColour(from.TearColour());
             to.SetOriginColour(from.OriginColour());
           }),
    Text(
        AreaField::OriginLine, [](const auto& r) { return r.OriginLine(); },
        [](auto& r, std::string_view t) { r.SetOriginLine(t); }),
    CompanionOnly(AreaField::ScanForTwits,
                  [](const CompanionRecord& from, CompanionRecord& to) {
                    // The target is a CompanionRecord and not auto&, because AreaRecord has no
                    // such setter to call.
                    to.SetScanForTwits(from.ScanForTwits());
                  }),
    CompanionOnly(AreaField::DaysToDelete,
                  [](const CompanionRecord& from, CompanionRecord& to) {
                    to.SetDaysToDelete(from.DaysToDelete());
                  }),
};

constexpr bool InEnumOrder() {
  for (size_t i = 0; i < kFields.size(); ++i) {
    // With Acs and PostAcs swapped, i = 3 would find PostAcs and the build would stop, instead of
    // edits landing in the wrong field. An entry left out leaves a zeroed one at the end, whose
    // Field is Description, so i = 15 fails.
    if (kFields[i].Field != AreaField(i)) return false;
  }
  return true;
}
static_assert(InEnumOrder(), "kFields must list every AreaField in its order");

const FieldAccess& AccessOf(AreaField field) {
  // No range check: the field must be one of the enumerators in the table.
  return kFields[size_t(field)];
}

}  // namespace

BbsText FieldText(const CompanionRecord& record, AreaField field) {
  const FieldAccess& access = AccessOf(field);
  // Non-string fields such as MaxMessages have a null Text and give an empty text.
  return access.Text ? access.Text(record) : BbsText();
}

void SetFieldText(CompanionRecord& record, AreaField field, std::string_view text) {
  const FieldAccess& access = AccessOf(field);
  // For a non-string field the text is ignored and the record stays as it was.
  if (access.SetText) access.SetText(record, text);
}

void CopyField(AreaField field, const CompanionRecord& from, CompanionRecord& to) {
  AccessOf(field).ToCompanion(from, to);
}

void CopyField(AreaField field, const CompanionRecord& from, AreaRecord& to) {
  AccessOf(field).ToArea(from, to);
}

void SaveAreaField(EditorSession& session, int k, const CompanionRecord& record, AreaField field) {
  // The writes of one change belong together: a stop (a dropped session)
  // is acted on after the last of them, so the files never disagree.
  StopHold hold;
  session.Companions.Write(uint32_t(k), record);
  if (!InAreaRecord(field)) {
    // The settings table is the two values' lasting home: TARNBEK.DAT is
    // rebuilt from it on the next entry, and /P reads it.
    SaveAreaTableEntry(session.Settings(), k, record);
    return;
  }
  AreaRecord area = session.Areas.Read(uint32_t(k));
  CopyField(field, record, area);
  session.WriteArea(k, area);
}
