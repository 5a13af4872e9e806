#include "posting/areas_bbs_import.h"

#include <algorithm>
#include <string>

#include "bbsdata/area_record.h"
#include "console/activity_log.h"
#include "console/crt.h"
#include "console/frames.h"
#include "console/pipe_output.h"
#include "console/text_file.h"
#include "console/text_helpers.h"

namespace {

constexpr std::string_view kPlaceholder = "NEWBOARD";
// Tosser programs separate the fields with blanks or with tabs.
constexpr std::string_view kBlanks = " \t";

// Mail programs write the path with or without its final separator, and
// with "\" or "/"; the twit filter appends file names to it directly, so a
// path that ends in neither gets a backslash, cut to the field as the area
// editor cuts a typed path.
std::string AreaPath(std::string_view word) {
  std::string path = CutText(word, AreaMax::Path);
  if (path.empty() || path.back() == '\\' || path.back() == '/') return path;
  return CutText(path + '\\', AreaMax::Path);
}

bool IsBlank(std::string_view line) {
  return line.find_first_not_of(kBlanks) == std::string_view::npos;
}

// A line of AREAS.BBS, as the import sorts it.
enum class LineKind { Comment, Origin, NoTag, Area };

std::string_view ReasonText(LineKind kind) {
  switch (kind) {
    case LineKind::Comment:
      return "Comment";
    case LineKind::Origin:
      return "Not An Area Line";
    case LineKind::NoTag:
      return "No Tag";
    case LineKind::Area:
      break;
  }
  return "No Placeholder Left";
}

// Reads AREAS.BBS line by line. The first line that is neither empty nor a
// comment holds the default origin ("Default origin ! Sysop Name") in the
// classic layout, but many tossers write none: it is taken as the origin
// only when it does not have the form of an area line.
class AreasBbsLines {
 public:
  explicit AreasBbsLines(TextReader& file) : file_(file) {}
  // The next line's kind and for an area line its path and tag; false at
  // the end of the file.
  bool Next(LineKind& kind, AreasBbsLine& area) {
    std::string line;
    if (!file_.ReadLine(line)) return false;
    ++number_;
    std::optional<AreasBbsLine> parsed = ParseAreasBbsLine(line);
    area = parsed.value_or(AreasBbsLine{});
    if (line.starts_with(';')) {
      kind = LineKind::Comment;
    } else if (!originSeen_ && !IsBlank(line)) {
      originSeen_ = true;
      kind = HasAreaLineForm(line) ? LineKind::Area : LineKind::Origin;
    } else {
      kind = parsed ? LineKind::Area : LineKind::NoTag;
    }
    return true;
  }
  // The number of the line Next gave last, from 1.
  int Number() const { return number_; }

 private:
  TextReader& file_;
  int number_ = 0;
  bool originSeen_ = false;
};

void ImportNotice(int imported, int passedOver) {
  DrawStandardFrame("AREAS.BBS Import", {16, 10, 64, 13});
  WritePipedAt(18, 11,
               "|15Imported |14" + std::to_string(imported) + "|15 Lines, Passed Over |14" +
                   std::to_string(passedOver) + "|15.");
  WritePipedAt(18, 12, "|15The Log Names Each Line Passed Over.");
  Delay(2000);
}

}  // namespace

std::optional<AreasBbsLine> ParseAreasBbsLine(std::string_view line) {
  size_t pathEnd = std::min(line.find_first_of(kBlanks), line.size());
  size_t tagStart = line.find_first_not_of(kBlanks, pathEnd);
  if (tagStart == std::string_view::npos) return std::nullopt;
  size_t tagEnd = std::min(line.find_first_of(kBlanks, tagStart), line.size());
  return AreasBbsLine{AreaPath(line.substr(0, pathEnd)),
                      CutText(line.substr(tagStart, tagEnd - tagStart), AreaMax::Description)};
}

bool HasAreaLineForm(std::string_view line) {
  if (line.empty() || line.starts_with(';') || kBlanks.find(line.front()) != std::string_view::npos)
    return false;
  const std::string_view path = line.substr(0, std::min(line.find_first_of(kBlanks), line.size()));
  return path.find_first_of("\\/:") != std::string_view::npos && ParseAreasBbsLine(line);
}

void ImportAreasBbs(Bbs& bbs, std::string_view fileName) {
  std::optional<AreaFile> areas = bbs.OpenAreas();
  if (!areas) {
    MissingFileNotice(kAreaFileName);
    return;
  }
  std::optional<TextReader> file = TextReader::Open(fileName);
  if (!file) {
    MissingFileNotice(fileName);
    return;
  }
  const uint32_t count = areas->Count();
  uint32_t r = 0;
  int imported = 0, passedOver = 0;
  AreasBbsLines lines(*file);
  LineKind kind = LineKind::Comment;
  AreasBbsLine line;
  while (lines.Next(kind, line)) {
    if (kind == LineKind::Area) {
      while (r < count && areas->Read(r).FileName() != kPlaceholder) ++r;
    }
    if (kind != LineKind::Area || r >= count) {
      // Every line that is not imported says why, so nothing is lost unseen.
      std::string text = "Passed Over Line " + std::to_string(lines.Number()) + " (" +
                         std::string(ReasonText(kind)) + ")";
      if (kind == LineKind::Area) text += ": " + line.Tag;
      LogEntry('#', text);
      ++passedOver;
      continue;
    }
    // Read again: another node may have changed the record meanwhile.
    AreaRecord area = areas->Read(r);
    area.SetDescription(line.Tag);
    area.SetFileName(line.Tag.substr(0, AreaMax::FileName));
    area.SetPath(line.Path);
    areas->Write(r, area);
    LogEntry('#', "Imported " + line.Tag);
    ++imported;
    ++r;
  }
  file->Close();
  LogEntry('#', "Imported " + std::to_string(imported) + " Lines, Passed Over " +
                    std::to_string(passedOver));
  ImportNotice(imported, passedOver);
}
