// The named points between two steps where a test can act as another node
// (console/platform/test_seam.h), for the jobs and the BBS's files.
#pragma once

#include "console/platform/test_seam.h"
