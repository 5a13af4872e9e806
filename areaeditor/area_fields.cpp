#include "areaeditor/area_fields.h"

#include <type_traits>

namespace {

template <class To>
void CopyAny(AreaField field, const CompanionRecord& from, To& to) {
  switch (field) {
    case AreaField::Description:
      return to.SetDescription(from.Description().Bytes());
    case AreaField::FileName:
      return to.SetFileName(from.FileName().Bytes());
    case AreaField::Path:
      return to.SetPath(from.Path().Bytes());
    case AreaField::Acs:
      return to.SetAcs(from.Acs().Bytes());
    case AreaField::PostAcs:
      return to.SetPostAcs(from.PostAcs().Bytes());
    case AreaField::MciAcs:
      return to.SetMciAcs(from.MciAcs().Bytes());
    case AreaField::SysOpAcs:
      return to.SetSysOpAcs(from.SysOpAcs().Bytes());
    case AreaField::MaxMessages:
      return to.SetMaxMessages(from.MaxMessages());
    case AreaField::Anonymous:
      return to.SetAnonymous(from.Anonymous());
    case AreaField::Password:
      return to.SetPassword(from.Password().Bytes());
    case AreaField::BaseFlags:
      return to.SetBaseFlags(from.BaseFlags());
    case AreaField::Address:
      return to.SetAddressIndex(from.AddressIndex());
    case AreaField::Colours:
      to.SetTextColour(from.TextColour());
      to.SetQuoteColour(from.QuoteColour());
      to.SetTearColour(from.TearColour());
      return to.SetOriginColour(from.OriginColour());
    case AreaField::OriginLine:
      return to.SetOriginLine(from.OriginLine().Bytes());
    // For an AreaRecord, which holds neither, these two cases are alike.
    case AreaField::ScanForTwits:  // NOLINT(bugprone-branch-clone)
      if constexpr (std::is_same_v<To, CompanionRecord>) to.SetScanForTwits(from.ScanForTwits());
      return;
    case AreaField::DaysToDelete:
      if constexpr (std::is_same_v<To, CompanionRecord>) to.SetDaysToDelete(from.DaysToDelete());
      return;
  }
}

}  // namespace

BbsText FieldText(const CompanionRecord& record, AreaField field) {
  switch (field) {
    case AreaField::Description:
      return record.Description();
    case AreaField::FileName:
      return record.FileName();
    case AreaField::Path:
      return record.Path();
    case AreaField::Acs:
      return record.Acs();
    case AreaField::PostAcs:
      return record.PostAcs();
    case AreaField::MciAcs:
      return record.MciAcs();
    case AreaField::SysOpAcs:
      return record.SysOpAcs();
    case AreaField::Password:
      return record.Password();
    case AreaField::OriginLine:
      return record.OriginLine();
    default:
      return {};
  }
}

void SetFieldText(CompanionRecord& record, AreaField field, std::string_view text) {
  switch (field) {
    case AreaField::Description:
      record.SetDescription(text);
      break;
    case AreaField::FileName:
      record.SetFileName(text);
      break;
    case AreaField::Path:
      record.SetPath(text);
      break;
    case AreaField::Acs:
      record.SetAcs(text);
      break;
    case AreaField::PostAcs:
      record.SetPostAcs(text);
      break;
    case AreaField::MciAcs:
      record.SetMciAcs(text);
      break;
    case AreaField::SysOpAcs:
      record.SetSysOpAcs(text);
      break;
    case AreaField::Password:
      record.SetPassword(text);
      break;
    case AreaField::OriginLine:
      record.SetOriginLine(text);
      break;
    default:
      break;
  }
}

void CopyField(AreaField field, const CompanionRecord& from, CompanionRecord& to) {
  CopyAny(field, from, to);
}

void CopyField(AreaField field, const CompanionRecord& from, AreaRecord& to) {
  CopyAny(field, from, to);
}

void SaveAreaField(EditorSession& session, int k, const CompanionRecord& record, AreaField field) {
  session.Companions.Write(uint32_t(k), record);
  if (!InAreaRecord(field)) return;
  AreaRecord area = session.Areas.Read(uint32_t(k));
  CopyField(field, record, area);
  session.Areas.Write(uint32_t(k), area);
}
