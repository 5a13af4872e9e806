/*
 * Maps each fault to a fixed phrase; the views point at string literals, so a caller may keep them
 * without owning anything.
 */
#include "console/model/opened.h"

std::string_view FaultText(FileFault fault) {
  switch (fault) {
    case FileFault::None:
      return "no fault";
    case FileFault::NotFound:
      return "not found";
    case FileFault::Denied:
      return "access denied";
    case FileFault::Held:
      return "held by another program";
    case FileFault::Link:
      return "a symbolic link, not followed";
    case FileFault::NotOrdinaryFile:
      return "not an ordinary file";
    case FileFault::DeviceName:
      return "a device name";
    case FileFault::BadName:
      return "not a name a file may have";
    case FileFault::NotMapped:
      return "on a drive that is not mapped";
    case FileFault::BbsFile:
      return "a file of the BBS";
    case FileFault::BbsDirectory:
      return "in a directory of the BBS's data";
    case FileFault::TooLarge:
      return "too large";
    case FileFault::HostPath:
      return "a host path, not a DOS name";
    // Other shares the closing phrase with values outside the enumeration, so every call returns
    // text. With no default label, compilers that check switches can point out a newly added fault
    // that has no phrase.
    case FileFault::Other:
      break;
  }
  return "cannot be opened";
}
