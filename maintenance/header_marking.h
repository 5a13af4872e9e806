// Marking old messages deleted, as deletion by age (/D) does it: every
// header of a base is read, those old enough for the limit get Deleted and
// are written back in place. Nothing is moved or removed; the BBS's own
// packing reclaims the space later. (The private mail clean-up marks one
// message at a time, because each mark goes with a change to USERS.DAT.)
//
// The headers are read in blocks of about 128 KB. A header whose bytes the
// mark changes is named in the undo journal and then written back, each run
// of adjacent ones with one write; one that is already Deleted is counted
// but not written, so a base where nothing changes keeps its bytes and its
// modification time, and a header the BBS is changing at that moment is
// left alone unless it had to change.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "bbsdata/message_base.h"
#include "bbsdata/message_dates.h"
#include "bbsdata/undo_journal.h"

struct MarkingCounts {
  uint64_t Marked = 0;        // headers old enough, already Deleted ones too
  uint64_t Written = 0;       // of those, the ones whose bytes changed
  uint64_t OriginalSize = 0;  // TextLength of every header read
  uint64_t DeletedSize = 0;   // TextLength of every header old enough
};

struct MarkingHooks {
  // A block has been written back; the count of headers marked so far.
  std::function<void(uint64_t markedSoFar)> BlockDone;
  // A run of adjacent headers is marked (the record number of its first,
  // from 0, and how many): the night's report names them.
  std::function<void(uint32_t first, uint32_t count)> MarkedRun;
};

// Marks every header old enough by the rule, naming each one it changes in
// `marks` and the journal first (one chunk per block with changes).
MarkingCounts MarkOldHeaders(MessageHeaderFile& headers, uint32_t count, const AgeRule& rule,
                             UndoJournal& journal, UndoMarks& marks,
                             const MarkingHooks& hooks = {});

// A count for a field of `width` columns, blanks behind: as NumToText for a
// number that fits, and the whole number, wider than the field, for one that
// does not (a total is never cut).
std::string CountField(uint64_t value, int width);
