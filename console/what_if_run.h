// Whether this run is a what-if run (/W), which changes no file: the jobs
// ask it to show what they would write instead.
#pragma once

#include "console/platform/what_if.h"
