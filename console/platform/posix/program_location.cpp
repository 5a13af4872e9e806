// The program's own location from /proc/self/exe, which names the executable
// itself even when it was started through a link or found on PATH.
#include "console/platform/program_location.h"

#include <unistd.h>

#include <filesystem>
#include <vector>

std::optional<std::string> ProgramHostDirectory() {
  std::vector<char> buffer(256);
  for (;;) {
    ssize_t got = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (got < 0) return std::nullopt;
    if (size_t(got) < buffer.size()) {
      std::filesystem::path program(std::string(buffer.data(), size_t(got)));
      if (!program.is_absolute()) return std::nullopt;
      return program.parent_path().string();
    }
    buffer.resize(buffer.size() * 2);  // the link may have been cut short
  }
}
