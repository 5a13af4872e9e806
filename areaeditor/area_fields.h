// The editable fields of an area as the editor's forms name them, and the
// copies that keep a field in step between a companion record (TARNBEK.DAT,
// or the tagged-areas form's change template) and the area record
// (MBASES.DAT). A copy takes one field and leaves every other byte alone.
#pragma once

#include <string>

#include "areaeditor/editor_session.h"
#include "bbsdata/area_record.h"
#include "bbsdata/companion_record.h"

enum class AreaField {
  Description,
  FileName,
  Path,
  Acs,
  PostAcs,
  MciAcs,
  SysOpAcs,
  MaxMessages,
  Anonymous,
  Password,
  BaseFlags,
  Address,  // AddressIndex
  Colours,  // text, quote, tear and origin colour together
  OriginLine,
  ScanForTwits,  // TARNBEK.DAT only
  DaysToDelete,  // TARNBEK.DAT only
};

inline bool InAreaRecord(AreaField field) {
  return field != AreaField::ScanForTwits && field != AreaField::DaysToDelete;
}

// The text of a string field (empty for the others) and its setter.
BbsText FieldText(const CompanionRecord& record, AreaField field);
void SetFieldText(CompanionRecord& record, AreaField field, std::string_view text);

// One field from a companion record into another companion record.
void CopyField(AreaField field, const CompanionRecord& from, CompanionRecord& to);
// One field from a companion record into its area record; nothing for the
// two fields MBASES.DAT does not have.
void CopyField(AreaField field, const CompanionRecord& from, AreaRecord& to);

// After a change of one field of area k: the record written as TARNBEK.DAT
// record k and, for a field MBASES.DAT has, that field copied into
// MBASES.DAT record k by read-modify-write; for "Scan For Twits" and "Days
// To Delete Msgs", settings table entry k written too.
void SaveAreaField(EditorSession& session, int k, const CompanionRecord& record, AreaField field);
