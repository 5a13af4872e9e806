// The editor's short notices for things the sysop should see but that do
// not stop the work: a file the system would not rename or erase, an area
// directory left alone, and an MBASES.DAT too large for the editor.
#pragma once

#include <cstdint>
#include <string_view>

#include "bbsdata/area_copy.h"
#include "console/unwritable_file.h"

// "Could Not <verb> <name>" for two seconds; the caller goes on.
void RefusedFileNotice(std::string_view verb, std::string_view name);
// "Kept The Files In <path>" and the reason, for two seconds.
void KeptDirectoryNotice(std::string_view path, std::string_view reason);
// "Kept The Base Files Of <name>" and the reason, for two seconds.
void KeptBaseNotice(std::string_view fileName, std::string_view reason);
// Another base already has this file name ("Used By Area 3" and that
// area's description): the change is refused.
void FileNameInUseNotice(std::string_view fileName, std::string_view usedBy,
                         std::string_view description);
// The old files of a renamed base are used by another area (or are the
// private mail): "Nothing Was Renamed Or Erased".
void SharedBaseNotice(std::string_view fileName, std::string_view usedBy,
                      std::string_view description);
// MBASES.DAT no longer holds what the editor shows: nothing was deleted.
void AreaFileChangedNotice();
// MBASES.DAT changed while a delete was under way: it stopped there.
void AreaFileChangedDuringDeleteNotice();
// A delete found MBASES.DA1 already there and did nothing.
void AreaCopyInTheWayNotice();
// MBASES.DA1 is left from a delete of tagged areas that was cut short:
// what it holds and what MBASES.DAT holds, and what each choice keeps.
void InterruptedRebuildNotice(const AreaCopyState& copy);
// A file of the editor's own (TARNBEK.DAT) that it may not write.
void UnwritableFileNotice(std::string_view name, const WriteRefusal& refusal);
// MBASES.DAT has more areas than the editor holds: nothing is started.
void TooManyAreasNotice(uint32_t count);
