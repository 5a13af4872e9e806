/*
 * Turns the raw mode and flag values of an area record into screen text and opens MBASES.DAT.
 */
#include "bbsdata/area_record.h"
#include "bbsdata/bbs_files.h"

namespace {
// The position is the mode value, so both lists must keep the order of AnonymousMode; the number
// shown in a choice is the mode plus 1.
constexpr std::array<std::string_view, 5> kAnonymousNames = {"No", "Yes", "Forced", "Dear Abby",
                                                             "Any Name"};
constexpr std::array<std::string_view, 5> kAnonymousChoices = {" 1.  No", " 2.  Yes", " 3.  Forced",
                                                               " 4.  DearAbby", " 5.  AnyName"};

char FlagLetter(uint16_t flags, uint16_t bit, char letter) {
  return (flags & bit) ? letter : '-';
}
}  // namespace

std::string_view AnonymousName(uint8_t mode) {
  // The mode is a raw byte from the file, so 5 and above must not index the array.
  return mode < kAnonymousNames.size() ? kAnonymousNames[mode] : std::string_view();
}

std::string_view AnonymousChoice(uint8_t mode) {
  return mode < kAnonymousChoices.size() ? kAnonymousChoices[mode] : std::string_view();
}

// FlagSummary does not read this table; a new lettered flag has to be added in both places and in
// BaseFlag::Lettered.
const std::array<BaseFlagInfo, 10> kBaseFlags = {{
    {BaseFlag::VisibleWithoutAccess, 'U', "[ ] (U) *VISIBLE* To Users w/o Access"},
    {BaseFlag::RealNamesForced, 'R', "[ ] (R) Whether Real Names Are Forced"},
    {BaseFlag::InternetBase, 'I', "[ ] (I) IF Internet Message Base"},
    {BaseFlag::FilterAnsi, 'A', "[ ] (A) Should Filter ANSI/8-Bit ASCII"},
    {BaseFlag::StripKludges, 'K', "[ ] (K) Strip IFNA Kludge Lines"},
    {BaseFlag::StripSeenBy, 'S', "[ ] (S) Strip SEEN-BY Lines"},
    {BaseFlag::StripOrigin, 'O', "[ ] (O) Strip Origin Lines"},
    {BaseFlag::AllowPrivate, 'P', "[ ] (P) Allow Private Messages"},
    {BaseFlag::ForceRead, 'F', "[ ] (F) Force The Reading Of Base"},
    {BaseFlag::AddTearOrigin, 'T', "[ ] (T) Add Tear/Origin Lines"},
}};

std::string FlagSummary(uint16_t flags) {
  using namespace BaseFlag;
  std::string s;
  // A clear bit adds a hyphen, which keeps each letter in its column. Flags 2049 (1 + 2048) give
  // "---/T- | -U---".
  s += FlagLetter(flags, StripKludges, 'K');
  s += FlagLetter(flags, StripSeenBy, 'S');
  s += FlagLetter(flags, StripOrigin, 'O');
  s += '/';
  s += FlagLetter(flags, AddTearOrigin, 'T');
  s += FlagLetter(flags, InternetBase, 'I');
  s += " | ";
  s += FlagLetter(flags, RealNamesForced, 'R');
  s += FlagLetter(flags, VisibleWithoutAccess, 'U');
  s += FlagLetter(flags, FilterAnsi, 'A');
  s += FlagLetter(flags, AllowPrivate, 'P');
  s += FlagLetter(flags, ForceRead, 'F');
  return s;
}

Opened<AreaFile> OpenAreaFile(std::string_view dataPath) {
  // The two parts are joined as they are, so dataPath must end with its separator.
  return AreaFile::Open(std::string(dataPath) + std::string(kAreaFileName));
}
