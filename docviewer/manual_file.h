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
