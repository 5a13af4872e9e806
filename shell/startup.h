#pragma once

#include <string>
#include <vector>

// One run of the program: start-up, the dispatcher, shutdown and the exit
// sequence. Returns the exit level the process ends with.
int RunTarnbek(const std::vector<std::string>& parameters);
