/*
 * One process-wide hook, swapped in by each guard and put back by its destructor, so nested guards
 * must end in reverse order.
 */
#include "console/platform/test_seam.h"

#include <utility>

namespace {

TestSeamHook& Hook() {
  static TestSeamHook hook;
  return hook;
}

}  // namespace

void AtTestSeam(std::string_view point) {
  if (Hook()) Hook()(point);
}

ScopedTestSeam::ScopedTestSeam(TestSeamHook hook)
    : previous_(std::exchange(Hook(), std::move(hook))) {}

ScopedTestSeam::~ScopedTestSeam() {
  Hook() = std::move(previous_);
}
