// DOS names as the file layer compares them, on every host: upper case as
// CP437 has it, host names spelt in CP437, the 8.3 wildcards, and the one
// stable order that stands in for the FAT directory order.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/model/opened.h"

// DOS upper case: ASCII letters and the accented letters CP437 has both ways.
uint8_t FoldCp437(uint8_t ch);
// A host name (UTF-8) as CP437, or nothing when the code page cannot spell
// it (such a name could never be reached through a DOS path).
std::optional<std::string> HostNameToDos(std::string_view hostName);
// The name in DOS upper case, as names are compared.
std::string DosUpperCase(std::string_view name);
// Whether two DOS names are the same name: DOS upper case on both.
bool SameDosName(std::string_view a, std::string_view b);
// Whether a DOS name matches a DOS pattern: "*" and "?" with 8.3 meaning,
// "*.*" every name, case ignored.
bool MatchesDosPattern(std::string_view pattern, std::string_view name);
// Names without case, runs of digits by their value: 2.MSG before 10.MSG.
bool DosOrder(const std::string& a, const std::string& b);
// Whether a DOS name is one the system reads as a device: CON, PRN, AUX,
// NUL, COM1-COM9 or LPT1-LPT9, in any case, with any extension and with any
// trailing dots or blanks ("nul.txt", "Com1 .").
bool IsDeviceName(std::string_view name);
// Whether a name may stand as a component of a path or a file's name: not
// empty, not a device name, and not ending in a dot or a blank (Windows
// drops those, so "MBASES.DAT." would reach MBASES.DAT past every check by
// name). "." and ".." are for paths, never a file's name.
FileFault NameFault(std::string_view name);
