// The files installed with the program, found from its own directory
// (ProgramHostDirectory: posix/program_location.cpp, win32/program_location.cpp).
#include "console/platform/program_location.h"

#include <filesystem>

std::optional<std::string> InstalledHostPath(std::string_view fromProgram) {
  auto directory = ProgramHostDirectory();
  if (!directory) return std::nullopt;
  // The strings are UTF-8 on every host; a path made from a plain string
  // would take the Windows code page instead.
  auto utf8 = [](std::string_view text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
  };
  std::u8string joined = (utf8(*directory) / utf8(fromProgram)).lexically_normal().u8string();
  return std::string(joined.begin(), joined.end());
}
