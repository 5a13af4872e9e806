/*
 * Formats a network address, keeping a zero point: 1:2/3.0.
 */
#include "bbsdata/system_config.h"

std::string FormatAddress(const NetAddress& a) {
  return std::to_string(a.Zone) + ":" + std::to_string(a.Net) + "/" + std::to_string(a.Node) + "." +
         std::to_string(a.Point);
}
