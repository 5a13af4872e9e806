// TARNDOC, the manual viewer: a title line, the manual in a 23-line text
// area, a status line with the keys, and the topic search.
#pragma once

#include <string>

#include "docviewer/manual_pager.h"

// The title line, pipe codes included.
std::string ViewerTitle();

// The whole run on the platform already started: the screen, TARNBEK.DOC
// from the current directory, the keys until Escape (or until no key will
// ever come), and a cleared screen at the end. A manual that cannot be
// opened is reported on the screen. Writes nothing to disk.
void RunTarndoc();

// The key loop on a shown manual: arrows and paging keys scroll, F opens the
// topic search, Escape leaves. Running out of keys counts as Escape.
void ViewManual(ManualPager& pager);
