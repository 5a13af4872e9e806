// The editor's short notices for things the sysop should see but that do
// not stop the work: a file the system would not rename or erase, an area
// directory left alone, and an MBASES.DAT too large for the editor.
#pragma once

#include <cstdint>
#include <string_view>

// "Could Not <verb> <name>" for two seconds; the caller goes on.
void RefusedFileNotice(std::string_view verb, std::string_view name);
// "Kept The Files In <path>" and the reason, for two seconds.
void KeptDirectoryNotice(std::string_view path, std::string_view reason);
// MBASES.DAT has more areas than the editor holds: nothing is started.
// MBASES.DA1 is left from a delete of tagged areas that was cut short.
void InterruptedRebuildNotice();
void TooManyAreasNotice(uint32_t count);
