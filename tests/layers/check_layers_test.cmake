# The include check (cmake/check_layers.cmake) with the build's own layer rules
# (its layers/manifest.cmake), on a small tree of its own that has the real
# tree's directories:
#   cmake -DCHECKER=<check_layers.cmake> -DMANIFEST=<manifest.cmake> -DWORK=<scratch>
#         -P check_layers_test.cmake
# The tree as it is written first stays within the layers and must pass. Each
# row of the table then adds one line (or one file) to it, which must be
# refused with the fault named; the tree is put back after every row.
cmake_minimum_required(VERSION 3.20)

file(REMOVE_RECURSE ${WORK})
set(tree ${WORK}/tree)
function(write path text)
  file(WRITE ${tree}/${path} "${text}")
endfunction()
write(console/platform/clock.h "#pragma once\n#include <cstdint>\n")
write(console/platform/clock.cpp "#include \"console/platform/clock.h\"\n#include <ctime>\n#include <cstdio>\n#include <filesystem>\n#include <string>\n")
write(console/platform/posix/paths.h "#pragma once\n#include <sys/stat.h>\n")
write(console/platform/posix/files.cpp [[
#include <fcntl.h>
#include <ncurses.h>
#include <unistd.h>
#include <cstdlib>
#include "console/platform/clock.h"
#include "console/platform/posix/paths.h"
#include "paths.h"
]])
write(console/platform/win32/host.h "#pragma once\n#include <windows.h>\n")
write(console/platform/win32/files.cpp [[
#include <fcntl.h>
#include <io.h>
#include "console/platform/win32/host.h"
#include "host.h"
]])
write(console/text_file.h "#pragma once\n#include <string>\n#include \"console/keys.h\"\n")
write(console/text_file.cpp "#include \"console/text_file.h\"\n#include \"console/platform/clock.h\"\n")
write(console/keys.h "#pragma once\n#include <cstdint>\n")
write(console/version.h.in "#pragma once\n#include <string_view>\n")
write(bbsdata/bbs.h "#pragma once\n#include \"console/text_file.h\"\n")
write(bbsdata/bbs.cpp "#include \"bbsdata/bbs.h\"\n#include \"console/platform/clock.h\"\n")
# What the C library's names look like where they are not its: a comment, a
# string, a member, another namespace's function of the same name.
write(maintenance/job.cpp [[
#include "bbsdata/bbs.h"
#include "console/text_file.h"
#include <algorithm>
#include <cstring>
#include <vector>
// Not getenv("HOME") nor std::remove(path): the job sees no path.
void Job(std::vector<int>& numbers, Names& names) {
  const char* text = "printf(\"%d\") exit(1)";
  std::ranges::remove(numbers, 1);
  names.remove(text);
  names->exit(0);
  Log::system("FILE");
}
]])
write(maintenance/job.h "#pragma once\n")
write(shell/main.cpp "#include \"maintenance/job.h\"\n#include \"console/version.h\"\n#include \"console/platform/clock.h\"\n")
write(shell/main.h "#pragma once\n")
write(docviewer/viewer.cpp "#include \"console/text_file.h\"\n#include \"console/platform/clock.h\"\n")

function(run_check)
  execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${tree} -DMANIFEST=${MANIFEST} -P ${CHECKER}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(REGEX REPLACE "[ \t\r\n]+" " " output "${out}${err}")
  set(rc ${rc} PARENT_SCOPE)
  set(output "${output}" PARENT_SCOPE)
endfunction()

run_check()
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the check refused a tree within its layers:\n${output}")
endif()

# file | the line it gets ({SEMI} for a semicolon) | the fault the check must name
set(rows
    # A project header is a project header whatever its brackets.
    "console/platform/clock.cpp|#include <shell/startup.h>|console/platform/clock.cpp: <shell/startup.h> is outside console/platform/ and every library that tarn_platform links"
    "console/platform/clock.cpp|#include <console/../shell/startup.h>|console/platform/clock.cpp: <console/../shell/startup.h> names a directory above its own: name the header from the top of the tree"
    "console/platform/posix/files.cpp|#include <bbsdata/bbs.h>|console/platform/posix/files.cpp: <bbsdata/bbs.h> is outside console/platform/"
    "console/platform/clock.cpp|#include \"console/text_file.h\"|console/platform/clock.cpp: \"console/text_file.h\" is outside console/platform/"
    "maintenance/job.cpp|#include \"../shell/main.h\"|maintenance/job.cpp: \"../shell/main.h\" names a directory above its own"
    # The POSIX, terminal and Win32 headers only in their backends.
    "console/platform/clock.cpp|#include <unistd.h>|console/platform/clock.cpp: <unistd.h> is a header of tarn_host_posix, which only console/platform/posix/ may include"
    "console/platform/clock.cpp|#include <sys/stat.h>|console/platform/clock.cpp: <sys/stat.h> is a header of tarn_host_posix"
    "console/platform/clock.cpp|#include <ncurses.h>|console/platform/clock.cpp: <ncurses.h> is a header of tarn_host_terminal, which only console/platform/posix/ may include"
    "console/platform/posix/files.cpp|#include <windows.h>|console/platform/posix/files.cpp: <windows.h> is a header of tarn_host_win32, which only console/platform/win32/ may include"
    "console/platform/win32/files.cpp|#include <unistd.h>|console/platform/win32/files.cpp: <unistd.h> is a header of tarn_host_posix"
    "console/platform/win32/files.cpp|#include <ncurses.h>|console/platform/win32/files.cpp: <ncurses.h> is a header of tarn_host_terminal"
    "console/platform/clock.cpp|#include <boost/any.h>|console/platform/clock.cpp: <boost/any.h> is no C++ standard header and no library that tarn_platform links provides it"
    "console/platform/clock.cpp|#include \"unistd.h\"|console/platform/clock.cpp: \"unistd.h\" is a header of tarn_host_posix"
    "maintenance/job.cpp|#include \"unistd.h\"|maintenance/job.cpp: \"unistd.h\" comes from tarn_host_posix, which tarn_maintenance does not link"
    "maintenance/job.cpp|#include_next <unistd.h>|maintenance/job.cpp: <unistd.h> comes from tarn_host_posix, which tarn_maintenance does not link"
    # A backend's own headers are its own.
    "console/platform/clock.cpp|#include \"console/platform/posix/paths.h\"|console/platform/clock.cpp: \"console/platform/posix/paths.h\" belongs to console/platform/posix/, whose files alone include it"
    "console/platform/win32/files.cpp|#include \"console/platform/posix/paths.h\"|console/platform/win32/files.cpp: \"console/platform/posix/paths.h\" belongs to console/platform/posix/"
    "console/text_file.h|#include \"console/platform/posix/paths.h\"|console/text_file.h: \"console/platform/posix/paths.h\" is outside console/ and every library that tarn_console links"
    # Both backends are read, and every file of a directory, whatever its name.
    "console/platform/win32/files.cpp|#include \"shell/main.h\"|console/platform/win32/files.cpp: \"shell/main.h\" is outside console/platform/"
    "console/platform/posix/files.cpp|#include \"shell/main.h\"|console/platform/posix/files.cpp: \"shell/main.h\" is outside console/platform/"
    "console/platform/table.inc|#include <unistd.h>|console/platform/table.inc: <unistd.h> is a header of tarn_host_posix"
    "console/version.h.in|#include \"shell/main.h\"|console/version.h.in: \"shell/main.h\" is outside console/"
    # The C library's files, processes and environment, the clock, signals,
    # the locale, threads and the standard streams only in the platform.
    "maintenance/job.cpp|#include <cstdio>|maintenance/job.cpp: <cstdio> comes from tarn_host_runtime, which tarn_maintenance does not link"
    "maintenance/job.cpp|#include <cstdlib>|maintenance/job.cpp: <cstdlib> comes from tarn_host_runtime"
    "bbsdata/bbs.h|#include <stdlib.h>|bbsdata/bbs.h: <stdlib.h> comes from tarn_host_runtime"
    "console/text_file.h|#include <stdio.h>|console/text_file.h: <stdio.h> comes from tarn_host_runtime"
    "shell/main.cpp|#include <cstdio>|shell/main.cpp: <cstdio> comes from tarn_host_runtime, which tarn_shell does not link"
    "docviewer/viewer.cpp|#include <fstream>|docviewer/viewer.cpp: <fstream> comes from tarn_host_runtime"
    "maintenance/job.cpp|#include <filesystem>|maintenance/job.cpp: <filesystem> comes from tarn_host_runtime"
    "maintenance/job.cpp|#include <csignal>|maintenance/job.cpp: <csignal> comes from tarn_host_runtime"
    "maintenance/job.cpp|#include <ctime>|maintenance/job.cpp: <ctime> comes from tarn_host_runtime"
    "maintenance/job.cpp|#include <clocale>|maintenance/job.cpp: <clocale> comes from tarn_host_runtime"
    "maintenance/job.cpp|#include <thread>|maintenance/job.cpp: <thread> comes from tarn_host_runtime"
    "maintenance/job.cpp|#include <cerrno>|maintenance/job.cpp: <cerrno> comes from tarn_host_runtime"
    # ... nor their names, which <string> brings along with it.
    "maintenance/job.cpp|const char* home = std::getenv(\"HOME\"){SEMI}|maintenance/job.cpp: uses std::getenv, which is tarn_host_runtime's"
    "maintenance/job.cpp|  std::snprintf(text, sizeof text, \"%04X\", value){SEMI}|maintenance/job.cpp: uses std::snprintf, which is tarn_host_runtime's"
    "posting/post.cpp|void Drop(const char* path) { std::remove(path){SEMI} }|posting/post.cpp: uses std::remove, which is tarn_host_runtime's"
    "areaeditor/rename.cpp|int Move() { return rename(\"A.HDR\", \"B.HDR\"){SEMI} }|areaeditor/rename.cpp: uses rename, which is tarn_host_runtime's"
    "shell/main.cpp|int main() { std::printf(\"tarnbek\"){SEMI} ::exit(1){SEMI} }|shell/main.cpp: uses std::printf, which is tarn_host_runtime's"
    "shell/main.cpp|void Quit() { ::exit(1){SEMI} }|shell/main.cpp: uses ::exit, which is tarn_host_runtime's"
    "docviewer/viewer.cpp|void Say() { std::fputs(\"x\", stdout){SEMI} }|docviewer/viewer.cpp: uses std::fputs, which is tarn_host_runtime's"
    "console/text_file.h|inline std::FILE* Kept = nullptr{SEMI}|console/text_file.h: uses std::FILE, which is tarn_host_runtime's"
    "bbsdata/bbs.h|inline bool Exists(const char* name) { return std::filesystem::exists(name){SEMI} }|bbsdata/bbs.h: uses std::filesystem, which is tarn_host_runtime's"
    # Every spelling of an include is read, and one the check cannot read is refused.
    "maintenance/job.cpp|%:include <unistd.h>|maintenance/job.cpp: <unistd.h> comes from tarn_host_posix"
    "maintenance/job.cpp|/* the clock */ # /* here */ include /* too */ <ctime>|maintenance/job.cpp: <ctime> comes from tarn_host_runtime"
    "maintenance/job.cpp|#include JOB_HEADER|maintenance/job.cpp: \"#include JOB_HEADER\" does not spell out the header it includes"
    # The layers themselves: down only, and the jobs sealed from the platform.
    "console/platform/clock.cpp|#include \"bbsdata/bbs.h\"|console/platform/clock.cpp: \"bbsdata/bbs.h\" is outside console/platform/ and every library that tarn_platform links"
    "maintenance/job.cpp|#include \"console/platform/clock.h\"|maintenance/job.cpp: \"console/platform/clock.h\" is in console/platform/, which tarn_maintenance reaches only through the libraries it links"
    "bbsdata/bbs.h|#include \"maintenance/job.h\"|bbsdata/bbs.h: \"maintenance/job.h\" is outside bbsdata/"
    # ... nor through a header of a layer between, however deep.
    "bbsdata/bbs.h|#include \"console/platform/clock.h\"|maintenance/job.cpp: bbsdata/bbs.h hands on console/platform/clock.h, from console/platform/, which tarn_maintenance reaches only through the libraries it links"
    "console/text_file.h|#include \"console/platform/clock.h\"|maintenance/job.cpp: console/text_file.h hands on console/platform/clock.h"
    "console/keys.h|#include <console/platform/clock.h>|maintenance/job.cpp: console/keys.h hands on console/platform/clock.h")

set(faults "")
set(failed 0)
foreach(row IN LISTS rows)
  string(REPLACE "|" ";" fields "${row}")
  list(GET fields 0 path)
  list(GET fields 1 line)
  list(GET fields 2 expected)
  string(REPLACE "{SEMI}" ";" line "${line}")
  set(kept "")
  set(existed FALSE)
  if(EXISTS ${tree}/${path})
    set(existed TRUE)
    file(READ ${tree}/${path} kept)
  endif()
  file(APPEND ${tree}/${path} "${line}\n")
  run_check()
  if(existed)
    file(WRITE ${tree}/${path} "${kept}")
  else()
    file(REMOVE ${tree}/${path})
  endif()
  if(rc EQUAL 0)
    string(APPEND faults "\n  passed: ${path} with '${line}'")
    math(EXPR failed "${failed} + 1")
    continue()
  endif()
  string(FIND "${output}" "${expected}" at)
  if(at EQUAL -1)
    string(APPEND faults "\n  not the fault expected: ${path} with '${line}'\n"
                         "    expected: ${expected}\n    got: ${output}")
    math(EXPR failed "${failed} + 1")
  endif()
endforeach()
if(failed)
  list(LENGTH rows all)
  message(FATAL_ERROR "${failed} of ${all} rows:${faults}")
endif()
