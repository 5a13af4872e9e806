// Whether this run is a what-if run (/W), which changes no file: the jobs
// ask it to show what they would write instead. The file layer keeps the
// state and the changes (console/platform/what_if.h).
#pragma once

bool WhatIfRun();
