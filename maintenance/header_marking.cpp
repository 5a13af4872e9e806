#include "maintenance/header_marking.h"

#include "console/test_seam.h"
#include "console/text_helpers.h"

MarkingCounts MarkOldHeaders(MessageHeaderFile& headers, uint32_t count, const AgeRule& rule,
                             UndoJournal& journal, UndoMarks& marks, const MarkingHooks& hooks) {
  MarkingCounts counts;
  HeaderBlock block;
  for (uint32_t first = 0; headers.ReadBlock(first, count, block);
       first += uint32_t(block.Size())) {
    marks.Clear();
    // The run of adjacent headers changed last, told to the report whole.
    uint32_t runFirst = 0, runCount = 0;
    auto endRun = [&] {
      if (runCount > 0 && hooks.MarkedRun) hooks.MarkedRun(runFirst, runCount);
      runCount = 0;
    };
    for (size_t i = 0; i < block.Size(); ++i) {
      const uint16_t length = block.TextLength(i);
      counts.OriginalSize += length;
      const uint8_t status = block.Status(i);
      if (!rule.OldEnough(block.DateStamp(i), status)) continue;
      counts.DeletedSize += length;
      ++counts.Marked;
      if (status & MessageStatus::Deleted) continue;
      const uint32_t record = block.First() + uint32_t(i);
      marks.Add(record, block.Image(i));
      block.SetFlag(i, MessageStatus::Deleted);
      // Only a header that changes is named: one marked before is counted
      // as the totals have always counted it, but nothing is done to it.
      if (runCount > 0 && runFirst + runCount == record) {
        ++runCount;
      } else {
        endRun();
        runFirst = record;
        runCount = 1;
      }
    }
    endRun();
    if (!marks.Empty()) {
      journal.Record(marks);
      AtTestSeam("deletion: block journaled, not yet written");
      counts.Written += headers.WriteChanged(block);
    }
    if (hooks.BlockDone) hooks.BlockDone(counts.Marked);
  }
  return counts;
}

std::string CountField(uint64_t value, int width) {
  std::string text = std::to_string(value);
  if (text.size() < size_t(width)) text.append(size_t(width) - text.size(), ' ');
  return text;
}
