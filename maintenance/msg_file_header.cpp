/*
 * Takes the two names from a stored message's header; a file not found gives nothing, while other
 * open failures and short reads throw.
 */
#include "maintenance/msg_file_header.h"

#include <algorithm>

#include "console/platform/dos_directory.h"
#include "console/platform/run_time_error.h"

std::string MsgFileName(std::span<const uint8_t> field) {
  auto end = std::find(field.begin(), field.end(), uint8_t(0));
  // Without a NUL the last byte is dropped, so 36 filled bytes give 35 characters; the empty check
  // keeps std::prev from stepping before the start.
  if (end == field.end() && !field.empty()) end = std::prev(field.end());
  return std::string(field.begin(), end);
}

MsgFileNames ReadMsgFileNames(std::span<const uint8_t, MsgFileLayout::HeaderSize> header) {
  using namespace MsgFileLayout;
  return {MsgFileName(header.subspan(FromName, NameField)),
          MsgFileName(header.subspan(ToName, NameField))};
}

std::optional<MsgFileNames> ReadMsgFile(DosDirectory& directory, const std::string& fileName) {
  int error = 0;
  auto file = directory.OpenFile(fileName, OpenMode::ReadWrite, &error);
  // Tested before the general failure below, which would otherwise turn a vanished message into a
  // run-time error.
  if (!file && error == DosError::kFileNotFound) return std::nullopt;
  if (!file) throw RunTimeError(error, directory.Name() + fileName + ": cannot open the message");
  std::array<uint8_t, MsgFileLayout::HeaderSize> header{};
  if (file->ReadAt(0, header) != header.size()) {
    throw RunTimeError(DosError::kDiskReadError, file->Name() + ": shorter than a message header");
  }
  file->Close();
  return ReadMsgFileNames(header);
}
