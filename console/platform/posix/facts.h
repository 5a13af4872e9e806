// Inside the POSIX backend: what its file and directory calls share. Nothing
// outside console/platform/posix/ includes this.
#pragma once

#include <sys/stat.h>

#include "console/platform/host_files.h"

// The facts of a stat as the shared half of the file layer reads them.
void FactsOf(const struct stat& st, HostFacts* facts);
