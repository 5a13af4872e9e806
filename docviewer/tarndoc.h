// TARNDOC, the manual viewer: a title line, the manual in a 23-line text
// area, a status line with the keys, and the topic search.
#pragma once

#include <optional>
#include <string>

#include "docviewer/manual_pager.h"

// The title line, pipe codes included.
std::string ViewerTitle();

// Where the package installed the manual, found from the program's own
// location; nothing when that is unknown.
std::optional<std::string> InstalledManualPath();

// The whole run on the platform already started: the screen, TARNBEK.DOC
// from the current directory or else the installed copy, the keys until
// Escape (or until no key will ever come), and a cleared screen at the end.
// A manual found in neither place is reported on the screen, and both
// places are named in a message kept for standard error. Writes nothing to
// disk.
void RunTarndoc(const std::optional<std::string>& installedManual = std::nullopt);

// The key loop on a shown manual: arrows and paging keys scroll, F opens the
// topic search, Escape leaves. Running out of keys counts as Escape.
void ViewManual(ManualPager& pager);
