// What the fuzz targets share: a check that stops the run with a message, the
// in-memory PC started once per process, and a scratch directory that is the
// current directory for the files a target writes its input into.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The entry point each target defines, called by libFuzzer or by the replay
// main with one input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

// Prints what failed and aborts, so that libFuzzer (or the replay main)
// reports the input as a finding.
[[noreturn]] void FuzzFailure(const char* what, const char* file, int line);
#define FUZZ_CHECK(condition) ((condition) ? (void)0 : FuzzFailure(#condition, __FILE__, __LINE__))

// The input as CP437 bytes.
inline std::string_view FuzzText(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Starts the platform on a headless memory display, scripted keys and a
// fixed clock, the first time only; later calls reset the console (window,
// colours, cursor at the top left) and drop the keys left over.
void UseFuzzPlatform();

// Makes a scratch directory the current directory, the first time only, and
// returns its host path. Removed when the process ends.
const std::string& UseFuzzDirectory();
// Writes the bytes to a file of that name in the current directory.
void WriteFuzzFile(std::string_view name, std::string_view bytes);
