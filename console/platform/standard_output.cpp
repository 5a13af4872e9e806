#include "console/platform/standard_output.h"

#include <cstdio>

void WriteOutputLine(std::string_view line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}
