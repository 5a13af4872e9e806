// TARNBEK.SCN: the scan mark as text, and the file opened on a copy of the
// input. The mark read is the number in the first line, or 1 (the file then
// rewritten as "1"), and the file always ends up holding the mark's digits.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "bbsdata/scan_mark.h"
#include "support/fuzz_reference.h"
#include "support/fuzz_support.h"

namespace {

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text = FuzzText(data, size);
  std::optional<int16_t> parsed = ParseScanMark(text);
  std::optional<int64_t> reference = ReferenceInteger(text, INT16_MIN, INT16_MAX);
  FUZZ_CHECK(parsed.has_value() == reference.has_value());
  if (parsed) FUZZ_CHECK(*parsed == *reference);

  const std::string host = UseFuzzDirectory() + "/" + std::string(kScanMarkFileName);
  WriteFuzzFile(kScanMarkFileName, text);
  std::optional<ScanMarkFile> file = ScanMarkFile::Open("");
  FUZZ_CHECK(file.has_value());
  size_t end = text.find_first_of("\r\n\x1a");
  std::string firstLine(text.substr(0, std::min(end, size_t(256))));
  std::optional<int16_t> want = ParseScanMark(firstLine);
  FUZZ_CHECK(file->Mark() == (want ? *want : 1));
  if (!want) FUZZ_CHECK(FileText(host) == "1");
  file->Write(file->Mark());
  file->Close();
  FUZZ_CHECK(FileText(host) == std::to_string(file->Mark()));
  return 0;
}
