// Where the running program lives on the host, so that it can find the files
// installed beside it (the manual) under whatever prefix it was installed.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The host directory that holds the running program, every link resolved;
// nothing when the system cannot tell.
std::optional<std::string> ProgramHostDirectory();

// The host path of a file installed with the program: fromProgram is its
// place relative to the program's directory ("../share/doc/tarnbek/X").
// The result has no "." or ".." left in it; nothing when the program's
// directory is unknown.
std::optional<std::string> InstalledHostPath(std::string_view fromProgram);
