// Marking old messages deleted, as deletion by age (/D) does it: every
// header of a base is read, those old enough for the limit get Deleted and
// are rewritten in place. Nothing is moved or removed; the BBS's own packing
// reclaims the space later. (The private mail clean-up marks one message at
// a time, because each mark goes with a change to USERS.DAT.)
//
// The headers are read in blocks of about 128 KB, and only the marked ones
// are written back, each run of adjacent marked headers with one write: a
// nightly run over every area must cost little more than reading the bases.
#pragma once

#include <cstdint>
#include <functional>

#include "bbsdata/message_base.h"

struct MarkingCounts {
  int16_t Marked = 0;        // headers marked in this base (16-bit, wraps)
  int32_t OriginalSize = 0;  // TextLength of every header read
  int32_t DeletedSize = 0;   // TextLength of every header marked
};

struct MarkingHooks {
  // A block has been written back; the count of headers marked so far.
  std::function<void(int16_t markedSoFar)> BlockDone;
  // A header (its record number, from 0) is marked: the night's report
  // names it.
  std::function<void(uint32_t index)> Marked;
};

// Marks every header old enough for `limit` days (today's day number
// given). A header that is already Deleted is marked and counted again.
MarkingCounts MarkOldHeaders(MessageHeaderFile& headers, uint32_t count, int16_t today, int limit,
                             const MarkingHooks& hooks = {});
