#include "docviewer/manual_file.h"

#include "console/platform/text_files.h"

std::optional<std::vector<std::string>> LoadManual(std::string_view dosPath) {
  auto reader = TextReader::Open(dosPath);
  if (!reader) return std::nullopt;
  std::vector<std::string> lines;
  std::string line;
  // A longer manual keeps its first 901 lines: the store has room for no more.
  while (lines.size() < kManualLineLimit && reader->ReadLine(line)) {
    if (line.size() > kManualWidth) line.resize(kManualWidth);
    lines.push_back(line);
  }
  reader->Close();
  return lines;
}
