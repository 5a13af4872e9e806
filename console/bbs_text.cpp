/*
 * Each overload runs the string_view helper of its name on the bytes and wraps the result as
 * BbsText again.
 */
#include "console/bbs_text.h"

#include "console/text_helpers.h"

BbsText StripCodes(const BbsText& text) {
  return BbsText(StripCodes(std::string_view(text.Bytes())));
}

BbsText UpperCase(const BbsText& text) {
  return BbsText(UpperCase(std::string_view(text.Bytes())));
}

BbsText CutText(const BbsText& text, size_t max) {
  return BbsText(CutText(std::string_view(text.Bytes()), max));
}
