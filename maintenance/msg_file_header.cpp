#include "maintenance/msg_file_header.h"

#include <algorithm>

std::string MsgFileName(std::span<const uint8_t> field) {
  auto end = std::find(field.begin(), field.end(), uint8_t(0));
  if (end == field.end() && !field.empty()) end = std::prev(field.end());
  return std::string(field.begin(), end);
}

MsgFileNames ReadMsgFileNames(std::span<const uint8_t, MsgFileLayout::HeaderSize> header) {
  using namespace MsgFileLayout;
  return {MsgFileName(header.subspan(FromName, NameField)),
          MsgFileName(header.subspan(ToName, NameField))};
}
