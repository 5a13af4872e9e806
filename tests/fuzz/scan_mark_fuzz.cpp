// TARNBEK.SCN: the scan mark as text, and the file opened on a copy of the
// input. The mark read is the number in the first line, or 1 (the file then
// rewritten as "1", and otherwise left as it was), and the file always ends
// up holding the mark's digits. Both are held to a reading of the rules
// written here, not to the code's own parser.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "bbsdata/scan_mark.h"
#include "support/fuzz_reference.h"
#include "support/fuzz_support.h"

namespace {

// The number a file holding these bytes gives: its first line, up to a CR,
// an LF or a Ctrl-Z within the first 256 bytes, read as a 16-bit number.
std::optional<int64_t> ReferenceMark(std::string_view bytes) {
  std::string_view head = bytes.substr(0, 256);
  std::string_view line = head.substr(0, std::min(head.find_first_of("\r\n\x1a"), head.size()));
  return ReferenceInteger(line, INT16_MIN, INT16_MAX);
}

// The decimal digits of a number, with a minus sign when it is negative.
std::string ReferenceDigits(int64_t number) {
  std::string digits;
  for (uint64_t rest = number < 0 ? uint64_t(-number) : uint64_t(number);
       rest > 0 || digits.empty(); rest /= 10) {
    digits.insert(digits.begin(), char('0' + rest % 10));
  }
  return number < 0 ? "-" + digits : digits;
}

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
  const std::optional<int64_t> mark = ReferenceMark(text);
  const int64_t want = mark.value_or(1);
  FUZZ_CHECK(file->Mark() == want);
  FUZZ_CHECK(FileText(host) == (mark ? std::string(text) : "1"));
  file->Write(file->Mark());
  file->Close();
  FUZZ_CHECK(FileText(host) == ReferenceDigits(want));
  return 0;
}
