// Network addresses typed for netmail, zone:net/node.point. The sysop types
// them on the command line (/Y= and /T=) or in the menu's auto-post dialog;
// each part is read as the BBS's own Pascal tools read numbers, and a bad
// part is named in the message the sysop sees.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "bbsdata/system_config.h"

struct ParsedNetAddress {
  NetAddress Address;
  // The four parts as they were typed, for the netmail origin line. A part
  // whose stage never completed (an address without ":" or "/") is "0",
  // the value it stands for.
  std::string Zone = "0", Net = "0", Node = "0", Point = "0";
  // Empty when the address was read; otherwise "Zone Messed", "Net Messed",
  // "Node Messed" or "Point Messed".
  std::string_view Error;
};

// Reads zone:net/node.point from left to right. A missing point counts as
// ".0"; a missing ":" or "/" leaves the parts after it at 0 without error.
ParsedNetAddress ParseNetAddress(std::string_view text);

// One part of an address: leading blanks, an optional sign, then decimal
// digits, or "$" and hexadecimal digits, to the end of the text. Nothing for
// anything else, for an empty text, and for a value a 16-bit address part
// cannot hold (below 0 or above 65535).
std::optional<uint16_t> ReadAddressNumber(std::string_view text);

// The text for the origin line: zone:net/node.point from the parts as typed.
std::string TypedAddressText(const ParsedNetAddress& parsed);
