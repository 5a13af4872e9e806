/*
 * Checks that a scoped hook hears the points passed while it is the innermost guard, and that
 * destroying the guard brings back the hook before it, or none.
 */
#include "console/platform/test_seam.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(TestSeam, HookHearsEachPointAndIsRemovedWithItsGuard) {
  std::vector<std::string> heard;
  AtTestSeam("before any hook");
  {
    ScopedTestSeam outer([&](std::string_view point) { heard.emplace_back(point); });
    AtTestSeam("first");
    {
      ScopedTestSeam inner(
          [&](std::string_view point) { heard.push_back("inner " + std::string(point)); });
      AtTestSeam("second");
    }
    AtTestSeam("third");
  }
  AtTestSeam("after");
  EXPECT_EQ(heard, (std::vector<std::string>{"first", "inner second", "third"}));
}
