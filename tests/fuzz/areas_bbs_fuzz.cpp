// An AREAS.BBS file: the text reader splitting it into lines, and each line
// through the area-line parser and the test of its form, both on the lines as
// read from the file and on the raw input split at LF.
#include <cstdint>
#include <optional>
#include <string>

#include "bbsdata/area_record.h"
#include "console/text_file.h"
#include "posting/areas_bbs_import.h"
#include "support/fuzz_support.h"

namespace {

void CheckLine(std::string_view line) {
  std::optional<AreasBbsLine> area = ParseAreasBbsLine(line);
  if (area) {
    FUZZ_CHECK(area->Path.size() <= AreaMax::Path);
    FUZZ_CHECK(!area->Tag.empty() && area->Tag.size() <= AreaMax::Description);
    FUZZ_CHECK(area->Tag.find_first_of(" \t") == std::string::npos);
  }
  // A line of the area form is an area line, and a comment never has it.
  if (HasAreaLineForm(line)) FUZZ_CHECK(area.has_value() && !line.starts_with(';'));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text = FuzzText(data, size);
  WriteFuzzFile("AREAS.BBS", text);
  std::optional<TextReader> file = TextReader::Open("AREAS.BBS");
  FUZZ_CHECK(file.has_value());
  std::string line;
  size_t lines = 0;
  while (file->ReadLine(line)) {
    FUZZ_CHECK(line.size() <= 255);
    FUZZ_CHECK(line.find('\n') == std::string::npos);
    FUZZ_CHECK(line.find('\x1a') == std::string::npos);
    FUZZ_CHECK(++lines <= size);
    CheckLine(line);
  }
  file->Close();
  for (size_t start = 0; start <= text.size();) {
    size_t end = std::min(text.find('\n', start), text.size());
    CheckLine(text.substr(start, end - start));
    start = end + 1;
  }
  return 0;
}
