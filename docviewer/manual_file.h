// TARNBEK.DOC as the viewer holds it: the whole manual in memory, so that
// scrolling never touches the disk.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::string_view kManualName = "TARNBEK.DOC";
inline constexpr size_t kManualLineLimit = 901;  // room for lines 0 to 900
inline constexpr size_t kManualWidth = 80;       // characters kept of a line, codes included

// Reads the manual: the first 80 characters of each of its first 901 lines.
// Nothing when the file cannot be opened; a failing read throws RunTimeError.
std::optional<std::vector<std::string>> LoadManual(std::string_view dosPath = kManualName);

struct FoundManual {
  std::optional<std::vector<std::string>> Lines;  // nothing when neither place had it
  std::string CurrentPath;                        // the host paths looked at, in order
  std::optional<std::string> InstalledPath;
};

// TARNBEK.DOC from the current directory; when that cannot be opened, the
// copy installed with the program at installedHostPath (nothing when the
// program does not know where it lives). A failing read throws RunTimeError.
FoundManual FindManual(const std::optional<std::string>& installedHostPath);
// The line for standard error when the manual was not found: both places.
std::string ManualNotFoundLine(const FoundManual& found);
