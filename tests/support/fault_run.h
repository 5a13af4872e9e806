// Helpers of the fault tests: a run of the program in a forked child whose
// files may not grow past a size (a full disk as the program meets it), and
// the activity log read back without its time stamps.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "support/temp_bbs.h"

// Runs body in a forked child in which no file may grow past `bytes` (a
// write there fails as on a full disk); returns the child's exit code, or -1
// when it died.
int RunWithFileSizeLimit(uint64_t bytes, const std::function<int()>& body);

// Runs the program with these parameters in a child that drops root's
// rights (TempDir::RunUnprivileged); what it would print on standard error
// is kept in STDERR.TXT of the main directory. Returns its exit level.
int RunUnprivilegedKeepingErrors(TempBbs& bbs, const std::vector<std::string>& parameters);

// The log's lines with "C HH:MM:SS " cut to "C ", so that lines written
// after a pause compare as well.
std::vector<std::string> UntimedLogLines(const TempBbs& bbs,
                                         std::string_view fileName = "TARNBEK.LOG");

// Whether the untimed log holds the line.
bool Logged(const TempBbs& bbs, std::string_view line);
