/*
 * Reads the two names from stored messages and erases messages, working through a directory opened
 * once. ReadMsgFile chains the steps: ReadHeader fetches the fixed block, then ReadMsgFileNames
 * cuts both names out of it. A message that has vanished comes back as an empty result or false,
 * while other failures throw, so callers can carry on past the first kind.
 */
#include "bbsdata/msg_file_header.h"

#include <algorithm>

#include "console/platform/dos_files.h"
#include "console/platform/run_time_error.h"
#include "console/platform/stop_request.h"

std::string MsgFileName(std::span<const uint8_t> field) {
  auto end = std::find(field.begin(), field.end(), uint8_t(0));
  // Without a NUL in 36 bytes, the end steps back to index 35 and 35 characters remain. The empty
  // test keeps std::prev from stepping before the start.
  if (end == field.end() && !field.empty()) end = std::prev(field.end());
  return std::string(field.begin(), end);
}

MsgFileNames ReadMsgFileNames(std::span<const uint8_t, MsgFileLayout::HeaderSize> header) {
  using namespace MsgFileLayout;
  return {MsgFileName(header.subspan(FromName, NameField)),
          MsgFileName(header.subspan(ToName, NameField))};
}

std::optional<MsgDirectory> MsgDirectory::Open(std::string_view dosPath) {
  auto directory = DosDirectory::Open(dosPath);
  if (!directory) return std::nullopt;
  return MsgDirectory(std::move(*directory));
}

std::optional<std::array<uint8_t, MsgFileLayout::HeaderSize>> MsgDirectory::ReadHeader(
    const std::string& fileName, std::source_location where) {
  int error = 0;
  auto file = directory_.OpenFile(fileName, OpenMode::ReadWrite, &error);
  // This must come before the general throw, or a message already removed would end in a run-time
  // error.
  if (!file && error == DosError::kFileNotFound) return std::nullopt;
  if (!file) throw RunTimeError(error, Name() + fileName + ": cannot open the message", where);
  std::array<uint8_t, MsgFileLayout::HeaderSize> header{};
  if (file->ReadAt(0, header, where) != header.size()) {
    throw RunTimeError(DosError::kDiskReadError, file->Name() + ": shorter than a message header",
                       where);
  }
  file->Close(where);
  return header;
}

bool MsgDirectory::Remove(const std::string& fileName, const std::function<void()>& recorded,
                          std::source_location where) {
  const std::string path = Name() + fileName;
  // Taken before the erase and held until the function is left, so it spans the callback too.
  StopHold hold;
  int error = EraseFile(path);
  if (error == DosError::kFileNotFound) return false;
  if (error != 0) throw RunTimeError(error, path + ": cannot delete the message", where);
  // Reached only after a successful erase; if the callback throws, the file is already gone.
  recorded();
  return true;
}

namespace {
constexpr std::string_view kMessagePattern = "*.MSG";
}

std::vector<std::string> ListMessages(std::string_view directory) {
  return FindFileNames(std::string(directory) + std::string(kMessagePattern));
}

std::vector<std::string> ListAllFiles(std::string_view directory) {
  return FindFileNames(std::string(directory) + "*.*");
}

bool IsMessageName(std::string_view name) {
  // Shares its pattern with ListMessages, so filtering a full listing follows the same rule.
  return MatchesDosPattern(kMessagePattern, name);
}

std::optional<MsgFileNames> ReadMsgFile(MsgDirectory& directory, const std::string& fileName) {
  auto header = directory.ReadHeader(fileName);
  if (!header) return std::nullopt;
  return ReadMsgFileNames(*header);
}
