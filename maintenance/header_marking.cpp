#include "maintenance/header_marking.h"

#include "bbsdata/message_dates.h"

MarkingCounts MarkOldHeaders(MessageHeaderFile& headers, uint32_t count, int16_t today, int limit,
                             const MarkingHooks& hooks) {
  MarkingCounts counts;
  // 32-bit sums wrap as the 32-bit original did, without overflowing here.
  uint32_t original = 0, deleted = 0;
  HeaderBlock block;
  for (uint32_t first = 0; headers.ReadBlock(first, count, block);
       first += uint32_t(block.Size())) {
    for (size_t i = 0; i < block.Size(); ++i) {
      std::span<const uint8_t, MessageHeader::Size> image = block.Image(i);
      const uint16_t length = GetWord(image, HeaderLayout::TextLength);
      original += length;
      const int16_t day = DayNumber(GetInt32(image, HeaderLayout::DateStamp));
      if (!OldEnoughToDelete(day, today, limit, GetByte(image, HeaderLayout::Status))) continue;
      deleted += length;
      counts.Marked = int16_t(counts.Marked + 1);
      block.SetFlag(i, MessageStatus::Deleted);
      if (hooks.Marked) hooks.Marked(block.First() + uint32_t(i));
    }
    headers.WriteChanged(block);
    if (hooks.BlockDone) hooks.BlockDone(counts.Marked);
  }
  counts.OriginalSize = int32_t(original);
  counts.DeletedSize = int32_t(deleted);
  return counts;
}
