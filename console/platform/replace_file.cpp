#include "console/platform/replace_file.h"

#include <optional>

#include "console/platform/dos_files.h"
#include "console/platform/what_if.h"

namespace {

// What-if mode: the same turns as a real write, with the content kept in
// memory by the file layer, so that later reads in the run see the new file.
int WriteWithoutChanges(std::string_view dosPath, std::span<const uint8_t> bytes, Placing how) {
  int error = 0;
  if (auto old = DosFile::Open(dosPath, OpenMode::ReadWrite, &error)) {
    old->Close();
    if (how == Placing::OnlyIfAbsent) return kNameTaken;
  } else if (error != DosError::kFileNotFound) {
    return error;
  }
  auto file = DosFile::Open(dosPath, OpenMode::Create, &error);
  if (!file) return error;
  file->WriteAt(0, bytes);
  file->Close();
  return 0;
}

}  // namespace

int WriteWholeFile(std::string_view dosPath, std::span<const uint8_t> bytes, Placing how) {
  if (WhatIfRun()) return WriteWithoutChanges(dosPath, bytes, how);
  return PlaceWholeFile(dosPath, bytes, how);
}
