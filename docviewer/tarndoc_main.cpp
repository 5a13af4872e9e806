// TARNDOC: the manual viewer.
#include <cstdio>

int main() {
  std::fprintf(stderr, "tarndoc: the manual viewer is not built yet\n");
  return 1;
}
