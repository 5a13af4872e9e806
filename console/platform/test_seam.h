// Named points between two steps of a job (after a check and before the use
// that follows it, between two erases, between a read and a write) where a
// test can act as the BBS's other node or as another account: swap a name
// for a link, append a record, mark a header. Outside the tests no hook is
// set and a point costs one test of a pointer.
#pragma once

#include <functional>
#include <string_view>

using TestSeamHook = std::function<void(std::string_view point)>;

// Calls the hook, when one is set, with the point's name.
void AtTestSeam(std::string_view point);

// For tests: sets the hook (an empty one removes it) for as long as the
// returned guard lives; the hook it replaced comes back afterwards.
class ScopedTestSeam {
 public:
  explicit ScopedTestSeam(TestSeamHook hook);
  ~ScopedTestSeam();
  ScopedTestSeam(const ScopedTestSeam&) = delete;
  ScopedTestSeam& operator=(const ScopedTestSeam&) = delete;

 private:
  TestSeamHook previous_;
};
