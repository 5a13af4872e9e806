// The fixed header of a FidoNet stored message (*.MSG): 190 bytes, of which
// the twit filter uses only the two names.
//
//   0  36  from-name, NUL-terminated
//  36  36  to-name, NUL-terminated
//  72 118  subject, date, counters, addresses, attributes (not used)
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

class DosDirectory;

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

// The names of one message of the directory. It is opened for reading and
// writing, as the BBS's tools do; one that cannot be opened or is shorter
// than its header is a run-time error. A message that another node removed
// since the directory was listed is simply no longer there: nothing.
std::optional<MsgFileNames> ReadMsgFile(DosDirectory& directory, const std::string& fileName);
