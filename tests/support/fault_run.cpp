/*
 * Runs work in child processes, so that file limits and dropped rights do not stick to the test
 * program, and reads the activity log back without its stamps. Results return as exit codes and
 * through files.
 */
#include "support/fault_run.h"

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <fstream>
#include <regex>

#include "console/platform/error_output.h"
#include "shell/startup.h"

#include "support/temp_bbs_bases.h"

#ifndef _WIN32  // the tests that need it are POSIX's only
int RunWithFileSizeLimit(uint64_t bytes, const std::function<int()>& body) {
  pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    struct rlimit limit = {rlim_t(bytes), rlim_t(bytes)};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(125);
    // _exit keeps the child from running the exit handlers it inherited from the test program.
    _exit(body());
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

int RunUnprivilegedKeepingErrors(TempBbs& bbs, const std::vector<std::string>& parameters) {
  const std::string errors = bbs.HostPath("STDERR.TXT");
  return bbs.Dir().RunUnprivileged([&] {
    const int level = RunTarnbek(parameters);
    std::ofstream out(errors, std::ios::binary);
    // Diagnostics are held in the child's memory, so they must reach the file before it ends.
    for (const std::string& line : TakeDiagnostics()) out << EscapedErrorLine(line) << "\n";
    return level;
  });
}
#endif

std::vector<std::string> UntimedLogLines(const TempBbs& bbs, std::string_view fileName) {
  // "- 09:03:07 Exiting" becomes "- Exiting"; a line without a stamp, such as the closing " ",
  // stays as it is.
  static const std::regex stamp("^(.) [0-9]{2}:[0-9]{2}:[0-9]{2} ");
  std::vector<std::string> lines = LogLines(bbs, fileName);
  for (std::string& line : lines) line = std::regex_replace(line, stamp, "$1 ");
  return lines;
}

bool Logged(const TempBbs& bbs, std::string_view line) {
  std::vector<std::string> lines = UntimedLogLines(bbs);
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}
