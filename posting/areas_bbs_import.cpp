#include "posting/areas_bbs_import.h"

#include <algorithm>

#include "bbsdata/area_record.h"
#include "console/activity_log.h"
#include "console/frames.h"
#include "console/text_file.h"
#include "console/text_helpers.h"

namespace {

constexpr std::string_view kPlaceholder = "NEWBOARD";

// Mail programs write the path with or without its final separator, and
// with "\" or "/"; the twit filter appends file names to it directly, so a
// path that ends in neither gets a backslash, cut to the field as the area
// editor cuts a typed path.
std::string AreaPath(std::string_view word) {
  std::string path = CutText(word, AreaMax::Path);
  if (path.empty() || path.back() == '\\' || path.back() == '/') return path;
  return CutText(path + '\\', AreaMax::Path);
}

// The first line that is neither a comment nor empty holds the default
// origin ("Default origin ! Sysop Name"), whether or not comments come first.
void SkipOriginLine(TextReader& file) {
  std::string line;
  while (file.ReadLine(line)) {
    if (!IsAreasBbsFiller(line)) return;
  }
}

// The next area line, or nothing at the end of the file.
std::optional<AreasBbsLine> NextAreaLine(TextReader& file) {
  std::string line;
  while (file.ReadLine(line)) {
    if (line.starts_with(';')) continue;
    if (auto area = ParseAreasBbsLine(line)) return area;
  }
  return std::nullopt;
}

}  // namespace

bool IsAreasBbsFiller(std::string_view line) {
  return line.starts_with(';') || line.find_first_not_of(' ') == std::string_view::npos;
}

std::optional<AreasBbsLine> ParseAreasBbsLine(std::string_view line) {
  size_t pathEnd = std::min(line.find(' '), line.size());
  size_t tagStart = line.find_first_not_of(' ', pathEnd);
  if (tagStart == std::string_view::npos) return std::nullopt;
  size_t tagEnd = std::min(line.find(' ', tagStart), line.size());
  return AreasBbsLine{AreaPath(line.substr(0, pathEnd)),
                      CutText(line.substr(tagStart, tagEnd - tagStart), AreaMax::Description)};
}

void ImportAreasBbs(Bbs& context, std::string_view fileName) {
  std::optional<AreaFile> areas = context.OpenAreas();
  if (!areas) {
    MissingFileNotice(kAreaFileName);
    return;
  }
  std::optional<TextReader> file = TextReader::Open(fileName);
  if (!file) {
    MissingFileNotice(fileName);
    return;
  }
  SkipOriginLine(*file);
  const uint32_t count = areas->Count();
  for (uint32_t r = 0; r < count; ++r) {
    if (areas->Read(r).FileName() != kPlaceholder) continue;
    std::optional<AreasBbsLine> line = NextAreaLine(*file);
    if (!line) break;
    // Read again: another node may have changed the record meanwhile.
    AreaRecord area = areas->Read(r);
    area.SetDescription(line->Tag);
    area.SetFileName(line->Tag.substr(0, AreaMax::FileName));
    area.SetPath(line->Path);
    areas->Write(r, area);
    LogEntry('#', "Imported " + line->Tag);
  }
  file->Close();
}
