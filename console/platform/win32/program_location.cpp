// The program's own location on Windows: GetModuleFileNameW names the .exe
// itself, wherever it was started from (PATH, a shortcut, a batch file).
#include <vector>

#include "console/platform/program_location.h"
#include "console/platform/win32/host.h"
#include "console/platform/win32/paths.h"

std::optional<std::string> ProgramHostDirectory() {
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    DWORD got = GetModuleFileNameW(nullptr, buffer.data(), DWORD(buffer.size()));
    if (got == 0) return std::nullopt;
    if (got < buffer.size()) {
      std::wstring program(buffer.data(), got);
      if (auto final = FinalWinPath(program)) program = *final;  // links and case resolved
      if (program.size() < 3 || program[1] != L':' || (program[2] != L'\\' && program[2] != L'/')) {
        if (program.rfind(L"\\\\", 0) != 0) return std::nullopt;  // neither C:\ nor a share
      }
      return Narrow(WinParent(program));
    }
    buffer.resize(buffer.size() * 2);  // the name was cut short
  }
}
