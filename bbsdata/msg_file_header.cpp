/*
 * Lists the messages of one *.MSG directory, reads their sender and recipient names, and erases
 * them one at a time. Open takes the listing once and keeps the directory open; Messages filters
 * that listing, and ReadMsgFile passes a chosen name through ReadHeader and ReadMsgFileNames. The
 * listing is not refreshed, even by Remove, so ReadHeader and Remove both treat a file that has
 * vanished as an ordinary result.
 */
#include "bbsdata/msg_file_header.h"

#include <algorithm>

#include "console/platform/dos_directory.h"
#include "console/platform/dos_files.h"
#include "console/platform/dos_names.h"
#include "console/platform/run_time_error.h"
#include "console/platform/stop_request.h"
#include "console/stop_request.h"

std::string MsgFileName(std::span<const uint8_t> field) {
  auto end = std::find(field.begin(), field.end(), uint8_t(0));
  // With no NUL the last byte is dropped, so a full 36-byte field gives 35 characters. The empty
  // test comes first because an empty field has no last element to step back to.
  if (end == field.end() && !field.empty()) end = std::prev(field.end());
  return std::string(field.begin(), end);
}

MsgFileNames ReadMsgFileNames(std::span<const uint8_t, MsgFileLayout::HeaderSize> header) {
  using namespace MsgFileLayout;
  return {MsgFileName(header.subspan(FromName, NameField)),
          MsgFileName(header.subspan(ToName, NameField))};
}

namespace {
constexpr std::string_view kMessagePattern = "*.MSG";
}

MsgDirectory::MsgDirectory(DosDirectory directory, std::vector<std::string> files)
    : directory_(std::make_unique<DosDirectory>(std::move(directory))), files_(std::move(files)) {}
// Defaulted here, where DosDirectory is a complete type: the header only declares it, and the
// unique_ptr needs the full type to destroy it.
MsgDirectory::MsgDirectory(MsgDirectory&&) noexcept = default;
MsgDirectory& MsgDirectory::operator=(MsgDirectory&&) noexcept = default;
MsgDirectory::~MsgDirectory() = default;

const std::string& MsgDirectory::Name() const {
  return directory_->Name();
}

Opened<MsgDirectory> MsgDirectory::Open(std::string_view dosPath) {
  auto directory = DosDirectory::Open(dosPath);
  if (!directory) return Opened<MsgDirectory>::FailedAs(directory);
  // The names must be listed before the next line moves the directory away.
  std::vector<std::string> files = directory->ListNames("*.*");
  return MsgDirectory(std::move(*directory), std::move(files));
}

std::vector<std::string> MsgDirectory::Messages() const {
  std::vector<std::string> messages;
  for (const std::string& name : files_) {
    if (IsMessageName(name)) messages.push_back(name);
  }
  return messages;
}

std::optional<std::array<uint8_t, MsgFileLayout::HeaderSize>> MsgDirectory::ReadHeader(
    const std::string& fileName, FileFault* fault, std::source_location where) {
  auto file = directory_->OpenFile(fileName, OpenMode::ReadWrite, {}, NameMatch::AsListed);
  if (!file) {
    switch (file.Fault()) {
      case FileFault::NotFound:
        // *fault is left untouched here, so a caller that starts it at None can tell a vanished
        // message from one that was refused.
        return std::nullopt;
      case FileFault::Link:
      case FileFault::NotOrdinaryFile:
      case FileFault::Held:
        if (fault) *fault = file.Fault();
        return std::nullopt;
      default:
        throw RunTimeError(file.Error(), Name() + fileName + ": cannot open the message", where);
    }
  }
  std::array<uint8_t, MsgFileLayout::HeaderSize> header{};
  if (file->ReadAt(0, header, where) != header.size()) {
    throw RunTimeError(DosError::kDiskReadError, file->Name() + ": shorter than a message header",
                       where);
  }
  file->Close(where);
  return header;
}

MessageRemoval MsgDirectory::Remove(const std::string& fileName,
                                    const std::function<void()>& recorded,
                                    std::source_location where) {
  // Lives until the function returns, so it covers both the erase and recorded().
  StopHold hold;
  FileFault fault = FileFault::None;
  int error = directory_->Erase(fileName, nullptr, &fault, NameMatch::AsListed);
  if (error == DosError::kFileNotFound) return MessageRemoval::Gone;
  if (fault == FileFault::Held) return MessageRemoval::Held;
  if (error != 0) {
    throw RunTimeError(error, Name() + fileName + ": cannot delete the message", where);
  }
  // Reached only after a successful erase, so messages that are gone or held are never counted.
  recorded();
  return MessageRemoval::Removed;
}

bool IsMessageName(std::string_view name) {
  return MatchesDosPattern(kMessagePattern, name);
}

std::optional<MsgFileNames> ReadMsgFile(MsgDirectory& directory, const std::string& fileName,
                                        FileFault* fault) {
  auto header = directory.ReadHeader(fileName, fault);
  if (!header) return std::nullopt;
  return ReadMsgFileNames(*header);
}
