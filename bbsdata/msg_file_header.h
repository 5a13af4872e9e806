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
#include <memory>
#include <optional>
#include <source_location>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console/model/opened.h"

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

// What became of a message the twit filter removes.
enum class MessageRemoval {
  Removed,  // erased, and `recorded` ran
  Gone,     // another node erased it first
  Held,     // another program holds it open without sharing (Windows): left for a later night
};

// One *.MSG directory, held open while its messages are read, so that a
// message is found by its name in the directory that was listed; its
// ordinary files as listed when it was opened (the Bbs opens it).
class MsgDirectory {
 public:
  const std::string& Name() const;
  // Every ordinary file, the scan mark included, and the messages alone.
  const std::vector<std::string>& Files() const { return files_; }
  std::vector<std::string> Messages() const;
  // The header of one message of the directory. It is opened for reading
  // and writing, as the BBS's tools do; one that is shorter than its header
  // is a run-time error. A message that another node removed since the
  // directory was listed is no longer there: nothing; so is one that is now
  // a link or not an ordinary file, or that another program holds (its
  // fault goes to *fault, for the job to report).
  std::optional<std::array<uint8_t, MsgFileLayout::HeaderSize>> ReadHeader(
      const std::string& fileName, FileFault* fault = nullptr,
      std::source_location where = std::source_location::current());
  // Erases one message, then runs `recorded` (the count and log line of the
  // removal): a stop (a signal) takes effect after both, never between them.
  // A message the system will not erase for any other reason is a run-time
  // error.
  MessageRemoval Remove(const std::string& fileName, const std::function<void()>& recorded,
                        std::source_location where = std::source_location::current());

  MsgDirectory(MsgDirectory&&) noexcept;
  MsgDirectory& operator=(MsgDirectory&&) noexcept;
  ~MsgDirectory();

 private:
  // The Bbs opens the netmail and echomail directories by their role; the
  // scan mark is opened in the directory held.
  friend class Bbs;
  friend class ScanMarkFile;
  // Nothing when the directory does not exist (Opened::Fault says why).
  static Opened<MsgDirectory> Open(std::string_view dosPath);
  MsgDirectory(DosDirectory directory, std::vector<std::string> files);
  DosDirectory& Directory() { return *directory_; }
  std::unique_ptr<DosDirectory> directory_;
  std::vector<std::string> files_;
};

// Whether a name from Files() is a message's.
bool IsMessageName(std::string_view name);

// The names of one message of the directory (see MsgDirectory::ReadHeader).
std::optional<MsgFileNames> ReadMsgFile(MsgDirectory& directory, const std::string& fileName,
                                        FileFault* fault = nullptr);
