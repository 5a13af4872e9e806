#include "maintenance/header_marking.h"

#include "bbsdata/le_bytes.h"
#include "console/test_seam.h"
#include "console/text_helpers.h"

MarkingCounts MarkOldHeaders(MessageHeaderFile& headers, uint32_t count, const AgeRule& rule,
                             UndoJournal& journal, UndoMarks& marks, const MarkingHooks& hooks) {
  MarkingCounts counts;
  HeaderBlock block;
  for (uint32_t first = 0; headers.ReadBlock(first, count, block);
       first += uint32_t(block.Size())) {
    marks.Clear();
    for (size_t i = 0; i < block.Size(); ++i) {
      std::span<const uint8_t, MessageHeader::Size> image = block.Image(i);
      const uint16_t length = GetWord(image, HeaderLayout::TextLength);
      counts.OriginalSize += length;
      if (!rule.OldEnough(GetLong(image, HeaderLayout::DateStamp),
                          GetByte(image, HeaderLayout::Status)))
        continue;
      counts.DeletedSize += length;
      ++counts.Marked;
      if (image[HeaderLayout::Status] & MessageStatus::Deleted) continue;
      marks.Add(block.First() + uint32_t(i), image);
      block.SetFlag(i, MessageStatus::Deleted);
      // Only a header that changes is named: one marked before is counted
      // as the totals have always counted it, but nothing is done to it.
      if (hooks.Marked) hooks.Marked(block.First() + uint32_t(i));
    }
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
