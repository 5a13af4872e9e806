// "Modify Tagged Areas": new values for up to thirteen settings (A to M),
// each marked to be applied or not; "P" writes the marked settings into
// every tagged area, in TARNBEK.DAT and MBASES.DAT, logs each area changed
// and clears the tags. "Q" or Escape changes nothing.
#pragma once

#include <array>
#include <string>

#include "areaeditor/editor_session.h"
#include "bbsdata/companion_record.h"

// The form's state: a change template laid out as a companion record, one
// mark per field, and the texts last typed into the two number fields.
struct TaggedAreasChanges {
  static constexpr int kFields = 13;  // A .. M
  CompanionRecord Template;
  std::array<bool, kFields> Marks{};
  std::string MaxMessagesText;
  std::string DaysToDeleteText;
};

// The template as each use of the form starts: everything empty or 0,
// "Scan For Twits" Yes, nothing marked.
TaggedAreasChanges FreshChanges();

// Runs the form on a fresh template. The caller has checked that some
// area is tagged.
void RunTaggedAreasForm(EditorSession& session);
// "P": the marked fields into every tagged area, tags cleared, one
// "Updated " log line per area.
void ApplyTaggedChanges(EditorSession& session, const TaggedAreasChanges& changes);
