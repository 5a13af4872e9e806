/*
 * Sets up what a fuzz target runs in, once per process, and reuses it for later inputs.
 * Function-local statics hold the started flag and the scratch directory, so only the first call
 * pays for them. WriteFuzzFile goes through UseFuzzDirectory, so the directory exists before a
 * file is opened in it.
 */
#include "support/fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "console/crt.h"
#include "console/platform/drive_map.h"
#include "console/platform/platform.h"

namespace fs = std::filesystem;

void FuzzFailure(const char* what, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: fuzz check failed: %s\n", file, line, what);
  // abort runs no static destructors, so the scratch directory stays on disk after a failure.
  std::abort();
}

void UseFuzzPlatform() {
  static bool started = false;
  if (!started) {
    StartPlatformForTests(std::make_unique<MemoryDisplay>(true),
                          std::make_unique<ScriptedKeyboard>(),
                          std::make_unique<FixedClock>(DosDateTime{2026, 12, 22, 2, 9, 3, 7, 50}));
    started = true;
  }
  // Scripted keys are kept through DiscardKeys: read the leftovers away.
  while (ThePlatform().Keys().KeyWaiting()) ReadKey();
  ResetConsole();
  ClearScreen();
}

namespace {

struct ScratchDirectory {
  ScratchDirectory() {
    std::string pattern = (fs::temp_directory_path() / "tarnbek-fuzz-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in pattern itself.
    if (!mkdtemp(pattern.data())) FuzzFailure("mkdtemp", __FILE__, __LINE__);
    path = fs::canonical(pattern).string();
    fs::current_path(path);
    ResetDriveMap();
  }
  ~ScratchDirectory() {
    std::error_code ignored;
    fs::current_path(fs::temp_directory_path(), ignored);
    fs::remove_all(path, ignored);
  }
  std::string path;
};

}  // namespace

const std::string& UseFuzzDirectory() {
  static ScratchDirectory scratch;
  return scratch.path;
}

void WriteFuzzFile(std::string_view name, std::string_view bytes) {
  std::ofstream out(fs::path(UseFuzzDirectory()) / name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
  // The flush brings out a failed open or a short write here, before the target reads the file.
  if (!out.flush()) FuzzFailure("writing the input file", __FILE__, __LINE__);
}
