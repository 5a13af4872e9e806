// The named points between two steps of a job (after a check and before the
// use that follows it, between two erases, between a read and a write) where
// a test can act as the BBS's other node or as another account. Outside the
// tests no hook is set (console/platform/test_seam.h) and a point costs one
// test of a pointer.
#pragma once

#include <string_view>

// Calls the test's hook, when one is set, with the point's name.
void AtTestSeam(std::string_view point);
