#include "docviewer/manual_file.h"

#include "console/platform/dos_files.h"
#include "console/text_file.h"

namespace {

std::vector<std::string> ReadManual(TextReader& reader) {
  std::vector<std::string> lines;
  std::string line;
  // A longer manual keeps its first 901 lines: the store has room for no more.
  while (lines.size() < kManualLineLimit && reader.ReadLine(line)) {
    if (line.size() > kManualWidth) line.resize(kManualWidth);
    lines.push_back(line);
  }
  reader.Close();
  return lines;
}

}  // namespace

// The manual is a text of some hundred kilobytes; a file that goes on far
// past that is read no further (the viewer keeps its first lines anyway).
constexpr uint64_t kManualBytes = uint64_t{8} * 1024 * 1024;

std::optional<std::vector<std::string>> LoadManual(std::string_view dosPath) {
  auto reader = TextReader::Open(dosPath, kManualBytes);
  if (!reader) return std::nullopt;
  return ReadManual(*reader);
}

FoundManual FindManual(const std::optional<std::string>& installedHostPath) {
  FoundManual found;
  found.CurrentPath = CurrentHostPathOf(kManualName);
  found.InstalledPath = installedHostPath;
  // The copy in the current directory wins, as it always has.
  found.Lines = LoadManual();
  if (found.Lines) return found;
  if (!installedHostPath) return found;
  if (auto reader = TextReader::OpenHost(*installedHostPath, kManualBytes)) {
    found.Lines = ReadManual(*reader);
  }
  return found;
}

std::string ManualNotFoundLine(const FoundManual& found) {
  return std::string(kManualName) + " not found: neither " + found.CurrentPath +
         " (the current directory) nor " +
         (found.InstalledPath ? *found.InstalledPath + " (installed with the program)"
                              : "an installed copy (the program's own directory is unknown)") +
         " could be opened";
}
