/*
 * Builds a text listing of the message areas from a file name and two yes/no answers. The menu job
 * settles the name and the answers first, then creates the output, then opens the area file and
 * writes header, entries and total in that order. The answers travel in one options value, which
 * picks the shape of each entry. Entries are built as strings that carry their own line ends, so
 * the writer passes them on unchanged.
 */
#include "posting/area_listing.h"

#include <vector>

#include "console/crt.h"
#include "console/frames.h"
#include "console/keys.h"
#include "console/line_editor.h"
#include "console/pipe_output.h"
#include "console/text_file.h"
#include "console/text_helpers.h"
#include "posting/protected_output.h"

namespace {

constexpr std::string_view kLineEnd = "\r\n";
const std::string kRule(80, '\xC4');  // written without a line end
constexpr size_t kTypeColumn = 46;
constexpr int kAddresses = 10;

// Gives an empty text for a type it does not know; both entry builders rely on that to leave the
// label out.
std::string_view TypeLabel(int16_t type) {
  switch (type) {
    case int16_t(BaseType::Local):
      return "(Local)";
    case int16_t(BaseType::Echomail):
      return "(Echomail)";
    case int16_t(BaseType::Groupmail):
      return "(Groupmail)";
    default:
      return "";
  }
}

// " (zone:net/node.point)" of the area's entry in the address table. A
// damaged index beyond the ten entries shows 0:0/0.0 rather than whatever
// follows the table.
std::string AddressText(const AreaRecord& area, const SystemConfig& config) {
  int index = area.AddressIndex();
  NetAddress address = index < kAddresses ? config.Address(index) : NetAddress{};
  return " (" + FormatAddress(address) + ")";
}

// Both answers yes: the type from column 46 on one line with the name.
std::string TypeAndAddressEntry(const std::string& name, const AreaRecord& area,
                                const SystemConfig& config) {
  std::string entry = name;
  // A name of 10 characters gets 36 blanks, so its label follows 46 characters; a name of 46 or
  // more gets none and the label follows it directly.
  if (name.size() < kTypeColumn) entry += std::string(kTypeColumn - name.size(), ' ');
  std::string_view label = TypeLabel(area.BaseType());
  // An unknown type ends the line too, so the next area keeps its own line.
  entry += label;
  if (area.IsEchomail()) entry += AddressText(area, config);
  return entry + std::string(kLineEnd);
}

// Base type only: the type on a line of its own, Local and Groupmail with
// an empty line after it; an unknown type gives the empty line alone.
std::string TypeOnlyEntry(const std::string& name, const AreaRecord& area) {
  std::string entry = name + std::string(kLineEnd);
  std::string_view label = TypeLabel(area.BaseType());
  if (!label.empty()) entry += std::string(label) + std::string(kLineEnd);
  if (!area.IsEchomail()) entry += kLineEnd;
  return entry;
}

// Enter counts as yes, matching the capital Y in the prompts. Other keys are ignored and the loop
// waits on, so there is no way to cancel here.
bool AskYesNo(std::string_view question) {
  WritePiped(question);
  for (;;) {
    WaitKey();
    uint8_t key = ReadKeyUpper();
    if (key == 'Y' || key == KeyCode::kEnter) {
      WritePiped("|12Yes");
      return true;
    }
    if (key == 'N') {
      WritePiped("|12No");
      return false;
    }
  }
}

AreaListingOptions AskOptions() {
  AreaListingOptions options;
  DrawStandardFrame("Area Listing", {21, 9, 61, 15});
  GotoXY(23, 11);
  options.BaseType = AskYesNo("|17|09Include Base Type? [Y/n]: ");
  WriteLineEnd();
  WriteLineEnd();
  // The line ends moved the cursor off the question's column; only the column is set again, the
  // row stays where they left it.
  GotoXY(23, WhereY());
  options.Addresses = AskYesNo("|09Include Network Addresses? [Y/n]: ");
  return options;
}

}  // namespace

std::string AreaListingEntry(const AreaRecord& area, const SystemConfig& config,
                             AreaListingOptions options) {
  const std::string name = StripCodes(area.Description()).Bytes();
  if (options.BaseType && options.Addresses) return TypeAndAddressEntry(name, area, config);
  if (options.BaseType) return TypeOnlyEntry(name, area);
  std::string entry = name + std::string(kLineEnd);
  // With addresses alone, an echomail area takes two lines, name then address, and another area
  // just its name line.
  if (options.Addresses && area.IsEchomail()) {
    entry += AddressText(area, config) + std::string(kLineEnd);
  }
  return entry;
}

void WriteAreaListingHeader(TextWriter& file, const DosDateTime& date) {
  file.WriteLine("");
  file.Write(kRule);
  CentreLine(file, "Message Area Listing");
  file.WriteLine("");
  CentreLine(file, "Last Updated On " + std::string(MonthName(date.Month)) + " " +
                       TwoDigits(uint16_t(date.Day)) + ", " + NumToText(date.Year, 4, '0', 'L'));
  // No line end follows, so the first area's name comes straight after the 80th rule character.
  file.Write(kRule);
}

void WriteAreaListingTotal(TextWriter& file, uint32_t count) {
  // Starts on a fresh line after an entry, because each entry shape ends in CR LF.
  file.Write(kRule);
  file.Write("Total Message Base(s): " + std::to_string(count));
}

AreaListingOutcome RunAreaListing(Bbs& bbs) {
  InputDialog("Area Listing");
  WritePiped("|17|09File Name? : ");
  std::string fileName = EditLine("", 40, 26, 12, 1, 15, ' ', true);
  if (fileName.empty()) return AreaListingOutcome::Cancelled;
  // Checked before the two questions, so a refused name ends the job without asking them.
  if (!MayWriteReport(bbs, "Area Listing", fileName, OutputRun::Menu)) {
    return AreaListingOutcome::Refused;
  }
  WriteLineEnd();
  AreaListingOptions options = AskOptions();

  std::optional<TextWriter> made = CreateReportFile(bbs, "Area Listing", fileName, OutputRun::Menu);
  if (!made) return AreaListingOutcome::Refused;
  TextWriter& file = *made;
  std::optional<AreaFile> areas = bbs.OpenAreas();
  if (!areas) {
    file.Close();
    return AreaListingOutcome::AreaFileMissing;
  }
  WriteAreaListingHeader(file, Now());
  // All records are read in one go, so the total written below matches the entries listed.
  const std::vector<AreaRecord> records = areas->ReadAll();
  for (const AreaRecord& area : records) {
    file.Write(AreaListingEntry(area, bbs.Config, options));
  }
  WriteAreaListingTotal(file, uint32_t(records.size()));
  file.Close();
  return AreaListingOutcome::Written;
}
