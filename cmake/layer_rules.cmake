# The layers of the tree and the rules the build enforces for them.
#
# Each directory's library belongs to one layer and may link only the layers
# named for it below; configuring refuses any other link. The build target
# `layer_check` (part of every build) then reads every file of each
# library's directories (a backend's directory too) and refuses an #include
# of a header that the library cannot reach through what it links. What an
# include names decides what it is, whatever its brackets: a header whose
# first directory is one of the tree's is a project header and must be the
# file's own directory's or a linked library's; any other is a system header
# and must be the C++ standard library's or a linked host library's, in the
# directory that host library is for. Host libraries (the run-time's files
# and processes, the terminal, POSIX, Win32) are linked PRIVATE by
# console/platform, so their headers and names reach no one else.

# layer: its directories, then the layers it may link.
set(tarn_layer_dirs_shell shell)
set(tarn_layer_links_shell jobs viewer bbsdata console platform)
set(tarn_layer_dirs_jobs maintenance posting areaeditor)
set(tarn_layer_links_jobs bbsdata console platform)
set(tarn_layer_dirs_viewer docviewer)
set(tarn_layer_links_viewer console platform)
set(tarn_layer_dirs_bbsdata bbsdata)
set(tarn_layer_links_bbsdata console platform)
set(tarn_layer_dirs_console console)
set(tarn_layer_links_console platform)
set(tarn_layer_dirs_platform console/platform)
set(tarn_layer_links_platform model host)
set(tarn_layer_dirs_model console/model)
set(tarn_layer_links_model "")
set(tarn_layer_dirs_host "")
set(tarn_layer_links_host "")
set(tarn_layers shell jobs viewer bbsdata console platform model host)
# Layers whose headers a layer reaches but may not include, neither itself
# nor through any header it includes: the jobs meet the platform only
# through what the console and the Bbs declare (key codes, text files, the
# BBS's files by role), never through a header that forwards the platform's.
set(tarn_layer_sealed_jobs platform)

# The host libraries: the system headers each provides (patterns as in
# string(REGEX)), the one directory whose files may include them (and the
# directories below it), and the names they declare that only those files
# may use. The names are checked too because the C++ library's own headers
# bring some along: <string> includes <cstdlib> and <cstdio>. Every other
# header of the C++ standard library is open to every layer.
#
# The run-time: the C library's files, processes and environment, errno, the
# clock, signals, the locale, threads and the standard streams, the C++
# library's files and streams, and every C header in its .h form.
add_library(tarn_host_runtime INTERFACE)
set_property(TARGET tarn_host_runtime PROPERTY TARN_HEADERS
             "^(cstdio|cstdlib|cerrno|ctime|csignal|clocale|locale|chrono|thread|future|execution)$"
             "^(fstream|filesystem|iostream)$"
             "^(assert|complex|ctype|errno|fenv|float|inttypes|iso646|limits|locale|math|setjmp)\\.h$"
             "^(signal|stdalign|stdarg|stdatomic|stdbool|stddef|stdint|stdio|stdlib|stdnoreturn)\\.h$"
             "^(string|tgmath|threads|time|uchar|wchar|wctype)\\.h$")
set(tarn_runtime_calls
    "fopen|freopen|fclose|fflush|rename|tmpfile|tmpnam|printf|fprintf|vprintf|vfprintf|puts|fputs"
    "fputc|putc|putchar|fwrite|fread|fgets|fgetc|getc|getchar|ungetc|fseek|ftell|rewind|fgetpos"
    "fsetpos|perror|setvbuf|setbuf|snprintf|sprintf|vsnprintf|vsprintf|scanf|fscanf|sscanf|popen"
    "pclose|fdopen|fileno|getenv|secure_getenv|setenv|unsetenv|putenv|system|exit|_Exit|quick_exit"
    "abort|atexit|at_quick_exit|mkstemp|mkdtemp|mktemp|realpath|time|localtime|localtime_r|gmtime"
    "gmtime_r|mktime|strftime|clock|signal|raise|setlocale|localeconv|renameat|clearenv|tempnam"
    "canonicalize_file_name|mkostemp|fmemopen|dprintf|asprintf|vasprintf|fopen64")
string(REPLACE ";" "|" tarn_runtime_calls "${tarn_runtime_calls}")
set_property(TARGET tarn_host_runtime PROPERTY TARN_NAMES
             # a call, bare, std:: or :: (not a member's, nor another namespace's)
             "(^|[^A-Za-z0-9_.>:])((std)?::)?(${tarn_runtime_calls})[ \t]*\\("
             # remove() with one argument: the file, not the algorithm
             "(^|[^A-Za-z0-9_.>:])((std)?::)?remove[ \t]*\\([^,;()]*(\\([^,;()]*\\))?[^,;()]*\\)"
             "(^|[^A-Za-z0-9_.>:])((std)?::)?(FILE|stdin|stdout|stderr|errno)([^A-Za-z0-9_]|$)"
             "(^|[^A-Za-z0-9_])std::(w?(cout|cerr|clog|cin)|(basic_|w)?(if|of|f)stream|(basic_|w)?filebuf)([^A-Za-z0-9_]|$)"
             "(^|[^A-Za-z0-9_])std::(filesystem|chrono|thread|jthread|async|this_thread|locale)([^A-Za-z0-9_]|$)")
set_property(TARGET tarn_host_runtime PROPERTY TARN_WITHIN console/platform)
# The terminal library, for the POSIX backend's terminal.
add_library(tarn_host_terminal INTERFACE)
if(NOT WIN32)
  target_link_libraries(tarn_host_terminal INTERFACE PkgConfig::NCURSESW)
endif()
set_property(TARGET tarn_host_terminal PROPERTY TARN_HEADERS "^(n?curses|term)\\.h$" "^ncursesw?/")
set_property(TARGET tarn_host_terminal PROPERTY TARN_WITHIN console/platform/posix)
# The POSIX system interface (and the compiler's sanitizer interface, which
# the POSIX backend's signal handler asks for the report it is dying with).
add_library(tarn_host_posix INTERFACE)
set_property(TARGET tarn_host_posix PROPERTY TARN_HEADERS
             "^(aio|cpio|dirent|dlfcn|fcntl|fmtmsg|fnmatch|ftw|glob|grp|iconv|langinfo|libgen)\\.h$"
             "^(monetary|mqueue|ndbm|netdb|nl_types|poll|pthread|pwd|regex|sched|search|semaphore)\\.h$"
             "^(spawn|strings|stropts|syslog|tar|termios|trace|ulimit|unistd|utime|utmpx|wordexp)\\.h$"
             "^(err|features|paths|mntent|execinfo|getopt|endian)\\.h$"
             "^(sys|arpa|net|netinet|linux|sanitizer)/")
set_property(TARGET tarn_host_posix PROPERTY TARN_WITHIN console/platform/posix)
# The Win32 API and the Microsoft C run-time's own headers.
add_library(tarn_host_win32 INTERFACE)
set_property(TARGET tarn_host_win32 PROPERTY TARN_HEADERS
             "^(windows|winbase|wincon|winnls|winerror|winnt|windef|winuser|winioctl|fileapi)\\.h$"
             "^(handleapi|processenv|processthreadsapi|synchapi|consoleapi[23]?|errhandlingapi)\\.h$"
             "^(libloaderapi|sysinfoapi|timezoneapi|shlobj|shellapi|shlwapi|aclapi|sddl|lmcons)\\.h$"
             "^(io|direct|share|conio|process|fcntl|tchar)\\.h$" "^sys/(stat|types|utime|timeb|locking)\\.h$")
set_property(TARGET tarn_host_win32 PROPERTY TARN_WITHIN console/platform/win32)
set(tarn_host_targets tarn_host_runtime tarn_host_terminal tarn_host_posix tarn_host_win32)
set_property(TARGET ${tarn_host_targets} PROPERTY TARN_LAYER host)
target_link_libraries(tarn_platform PRIVATE ${tarn_host_targets})

# Every directory library made so far (tarn_library sets TARN_DIR) is
# checked; tests, tools and benchmarks may reach into any layer.
get_property(tarn_all_targets DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} PROPERTY BUILDSYSTEM_TARGETS)
set(tarn_layered_targets "")
foreach(target ${tarn_all_targets})
  get_target_property(dir ${target} TARN_DIR)
  if(dir)
    list(APPEND tarn_layered_targets ${target})
  endif()
endforeach()

function(tarn_layer_of_dir dir out)
  foreach(layer ${tarn_layers})
    if(dir IN_LIST tarn_layer_dirs_${layer})
      set(${out} ${layer} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "Directory ${dir} belongs to no layer: add it to cmake/layer_rules.cmake")
endfunction()

# The targets whose headers `target` may include: what it links itself, and
# what those pass on through their public links (a $<LINK_ONLY:...> entry,
# a private link of a static library, passes nothing on).
function(tarn_reachable target out)
  get_target_property(direct ${target} LINK_LIBRARIES)
  if(NOT direct)  # a library that links nothing (the model)
    set(direct "")
  endif()
  set(seen "")
  set(queue "")
  foreach(dep ${direct})
    if(TARGET ${dep})
      list(APPEND queue ${dep})
    endif()
  endforeach()
  while(queue)
    list(POP_FRONT queue dep)
    if(dep IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${dep})
    get_target_property(passed ${dep} INTERFACE_LINK_LIBRARIES)
    foreach(next ${passed})
      if(NOT next MATCHES "^\\$<LINK_ONLY:" AND TARGET ${next})
        list(APPEND queue ${next})
      endif()
    endforeach()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# The manifest for the include check: CMake code that sets, per layered
# target, its directory, the directories and targets it reaches and the
# header patterns of the host libraries it reaches; and per host library its
# patterns.
function(tarn_quote values out)
  set(text "")
  foreach(value ${values})
    string(REPLACE "\\" "\\\\" value "${value}")
    string(REPLACE "\"" "\\\"" value "${value}")
    string(APPEND text " \"${value}\"")
  endforeach()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

foreach(target ${tarn_layered_targets})
  get_target_property(dir ${target} TARN_DIR)
  tarn_layer_of_dir(${dir} layer)
  set_property(TARGET ${target} PROPERTY TARN_LAYER ${layer})
endforeach()
set(manifest "set(layered_targets ${tarn_layered_targets})\nset(host_targets ${tarn_host_targets})\n")
foreach(host ${tarn_host_targets})
  get_target_property(patterns ${host} TARN_HEADERS)
  tarn_quote("${patterns}" quoted)
  string(APPEND manifest "set(patterns_${host}${quoted})\n")
  get_target_property(names ${host} TARN_NAMES)
  if(NOT names)
    set(names "")
  endif()
  tarn_quote("${names}" quoted)
  string(APPEND manifest "set(names_${host}${quoted})\n")
  get_target_property(within ${host} TARN_WITHIN)
  string(APPEND manifest "set(within_${host} ${within})\n")
endforeach()
foreach(target ${tarn_layered_targets})
  get_target_property(dir ${target} TARN_DIR)
  get_target_property(layer ${target} TARN_LAYER)
  get_target_property(direct ${target} LINK_LIBRARIES)
  if(NOT direct)  # a library that links nothing (the model)
    set(direct "")
  endif()
  foreach(dep ${direct})
    set(dep_layer "")
    if(TARGET ${dep})
      get_target_property(dep_layer ${dep} TARN_LAYER)
    endif()
    if(NOT dep_layer OR NOT dep_layer IN_LIST tarn_layer_links_${layer})
      message(FATAL_ERROR "${target} (layer ${layer}) links ${dep}, but layer ${layer} may link "
                          "only: ${tarn_layer_links_${layer}}")
    endif()
  endforeach()
  tarn_reachable(${target} reach)
  set(dirs "")
  set(sealed "")
  set(hosts "")
  foreach(dep ${reach})
    get_target_property(dep_dir ${dep} TARN_DIR)
    get_target_property(dep_layer ${dep} TARN_LAYER)
    if(dep_dir AND dep_layer IN_LIST tarn_layer_sealed_${layer})
      list(APPEND sealed ${dep_dir})
    elseif(dep_dir)
      list(APPEND dirs ${dep_dir})
    endif()
    if(dep IN_LIST tarn_host_targets)
      list(APPEND hosts ${dep})
    endif()
  endforeach()
  get_target_property(subdirs ${target} TARN_SUBDIRS)
  if(NOT subdirs)
    set(subdirs "")
  endif()
  string(APPEND manifest "set(dir_${target} ${dir})\nset(subdirs_${target} ${subdirs})\n"
                         "set(dirs_${target} ${dirs})\n"
                         "set(sealed_${target} ${sealed})\n"
                         "set(reach_${target} ${reach})\nset(hosts_${target} ${hosts})\n")
endforeach()
set(tarn_layer_manifest ${CMAKE_BINARY_DIR}/layers/manifest.cmake)
file(WRITE ${tarn_layer_manifest}.new "${manifest}")
configure_file(${tarn_layer_manifest}.new ${tarn_layer_manifest} COPYONLY)

set(layer_sources "")
foreach(target ${tarn_layered_targets})
  get_target_property(dir ${target} TARN_DIR)
  get_target_property(subdirs ${target} TARN_SUBDIRS)
  if(NOT subdirs)
    set(subdirs "")
  endif()
  foreach(scanned ${dir} ${subdirs})
    file(GLOB files CONFIGURE_DEPENDS LIST_DIRECTORIES false ${CMAKE_CURRENT_SOURCE_DIR}/${scanned}/*)
    list(APPEND layer_sources ${files})
  endforeach()
endforeach()
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/layers/checked.stamp
  COMMAND ${CMAKE_COMMAND} -DROOT=${CMAKE_CURRENT_SOURCE_DIR} -DMANIFEST=${tarn_layer_manifest}
          -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/check_layers.cmake
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/layers/checked.stamp
  DEPENDS ${layer_sources} ${tarn_layer_manifest} ${CMAKE_CURRENT_SOURCE_DIR}/cmake/check_layers.cmake
  COMMENT "Checking that every #include stays within the layers its library links"
  VERBATIM)
add_custom_target(layer_check ALL DEPENDS ${CMAKE_BINARY_DIR}/layers/checked.stamp)
