// A FidoNet *.MSG directory (the netmail directory, an echomail area's Path)
// and the fixed header of a stored message: 190 bytes, of which the twit
// filter uses only the two names.
//
//   0  36  from-name, NUL-terminated
//  36  36  to-name, NUL-terminated
//  72 118  subject, date, counters, addresses, attributes (not used)
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <source_location>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console/platform/dos_directory.h"

namespace MsgFileLayout {
constexpr size_t HeaderSize = 190;
constexpr size_t FromName = 0, ToName = 36, NameField = 36;
}  // namespace MsgFileLayout

struct MsgFileNames {
  std::string From;
  std::string To;
};

// A name field: the bytes before its first NUL. A field without a NUL is
// malformed; it reads as its first 35 characters, the longest name the
// field can hold with its terminator.
std::string MsgFileName(std::span<const uint8_t> field);

MsgFileNames ReadMsgFileNames(std::span<const uint8_t, MsgFileLayout::HeaderSize> header);

// One *.MSG directory, held open while its messages are read, so that a
// message is found by its name in the directory that was listed.
class MsgDirectory {
 public:
  // Nothing when the directory does not exist.
  static std::optional<MsgDirectory> Open(std::string_view dosPath);

  const std::string& Name() const { return directory_.Name(); }
  // The header of one message of the directory. It is opened for reading
  // and writing, as the BBS's tools do; one that cannot be opened or is
  // shorter than its header is a run-time error. A message that another
  // node removed since the directory was listed is no longer there: nothing.
  std::optional<std::array<uint8_t, MsgFileLayout::HeaderSize>> ReadHeader(
      const std::string& fileName, std::source_location where = std::source_location::current());
  // Erases one message, then runs `recorded` (the count and log line of the
  // removal): a stop (a signal) takes effect after both, never between them.
  // False, and nothing run, when another node erased it first; a message the
  // system will not erase is a run-time error.
  bool Remove(const std::string& fileName, const std::function<void()>& recorded,
              std::source_location where = std::source_location::current());

 private:
  explicit MsgDirectory(DosDirectory directory) : directory_(std::move(directory)) {}
  DosDirectory directory_;
};

// The names of the ordinary files in a *.MSG directory (its DOS path with the
// backslash), as FindFileNames lists them: the messages alone, or every file
// (the scan mark too, for a job that needs both).
std::vector<std::string> ListMessages(std::string_view directory);
std::vector<std::string> ListAllFiles(std::string_view directory);
// Whether a name from ListAllFiles is a message's.
bool IsMessageName(std::string_view name);

// The names of one message of the directory (see MsgDirectory::ReadHeader).
std::optional<MsgFileNames> ReadMsgFile(MsgDirectory& directory, const std::string& fileName);
