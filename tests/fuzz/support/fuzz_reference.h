// Reference readings of the number rules, for the fuzz targets to hold the
// code against. Each is written from the rule alone, in a different shape
// from the code it checks (whole-text checks, then one conversion), so that
// the two can disagree.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Blanks, at most one sign, then one or more decimal digits up to the end of
// the text; the value within [min, max].
std::optional<int64_t> ReferenceInteger(std::string_view text, int64_t min, int64_t max);

// A part of a network address: blanks, at most one sign, an optional "$"
// for hexadecimal, then one or more digits of that base up to the end; the
// value 0 to 65535 (so a minus sign only on a zero).
std::optional<int64_t> ReferenceAddressPart(std::string_view text);

// The text without the codes: every "|" with the two characters after it,
// every "^" with the one after it (fewer where the text ends first).
std::string ReferenceStripCodes(std::string_view text);
