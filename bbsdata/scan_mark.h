// TARNBEK.SCN: the scan mark of an echomail *.MSG directory, one decimal
// number and nothing else: the number of the last message the twit filter
// examined there. A fresh file holds "1". The filter rewrites it after every
// message it examines, so the file is kept open for the whole directory and
// overwritten in place.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

class DosDirectory;
class DosFile;
class MsgDirectory;

constexpr std::string_view kScanMarkFileName = "TARNBEK.SCN";

// The DOS path of the scan mark in a message directory (a backslash is put
// between a directory and the name when the directory lacks one).
std::string ScanMarkPath(std::string_view directory);

// The scan mark in a text: leading blanks, then a decimal number that fits
// in 16 bits, then nothing. Anything else is not a mark.
std::optional<int16_t> ParseScanMark(std::string_view text);

class ScanMarkFile {
 public:
  // Opens the scan mark in the directory and reads it. A missing file is
  // created holding "1"; an empty or unreadable one is rewritten as "1"; in
  // both cases the mark is 1. Nothing when the directory does not exist
  // (there is nothing to scan). A read-only file is read, and its first
  // rewrite is run-time error 5; a symbolic link is neither read nor written
  // (error 5 at once); a file that cannot be created is a run-time error.
  static std::optional<ScanMarkFile> Open(std::string_view directory);
  // The same in a *.MSG directory held open, with its ordinary files as
  // listed when it was opened (a job that lists the directory anyway saves
  // a search). The mark is opened relative to the held directory, never
  // through a link, and only an ordinary file is read or written.
  static std::optional<ScanMarkFile> Open(MsgDirectory& directory);

  int16_t Mark() const { return mark_; }
  // Makes the file hold just this number: the digits at offset 0, then the
  // file cut to their length.
  void Write(int32_t number, std::source_location where = std::source_location::current());
  void Close(std::source_location where = std::source_location::current());
  bool IsOpen() const;

  ScanMarkFile(ScanMarkFile&&) noexcept;
  ScanMarkFile& operator=(ScanMarkFile&&) noexcept;
  ~ScanMarkFile();

 private:
  ScanMarkFile(DosFile file, int16_t mark, uint64_t length, int writeError);
  static std::optional<ScanMarkFile> OpenIn(DosDirectory& folder,
                                            const std::vector<std::string>& listing);
  std::unique_ptr<DosFile> file_;
  int16_t mark_;
  // The bytes in the file: a number as long as the last needs no truncation.
  uint64_t length_;
  int writeError_;  // why the file, opened read-only, cannot be rewritten; 0 when it can
};
