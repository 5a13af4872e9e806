# Run by the `layer_check` target (see layer_rules.cmake):
#   cmake -DROOT=<source tree> -DMANIFEST=<manifest.cmake> -P check_layers.cmake
# Fails listing every #include that reaches past what the including library
# links, and every use of a host library's names where its headers may not
# be included.

cmake_minimum_required(VERSION 3.20)

# The C++ standard library's headers; those a host library claims (see
# layer_rules.cmake) are that library's.
set(standard_headers
    algorithm any array atomic barrier bit bitset cassert cctype cerrno cfenv cfloat charconv
    chrono cinttypes climits clocale cmath codecvt compare complex concepts condition_variable
    coroutine csetjmp csignal cstdarg cstddef cstdint cstdio cstdlib cstring ctime cuchar cwchar
    cwctype deque exception execution expected filesystem format forward_list fstream functional
    future initializer_list iomanip ios iosfwd iostream istream iterator latch limits list locale
    map memory memory_resource mutex new numbers numeric optional ostream queue random ranges
    ratio regex scoped_allocator semaphore set shared_mutex source_location span sstream stack
    stdexcept stop_token streambuf string string_view syncstream system_error thread tuple
    type_traits typeindex typeinfo unordered_map unordered_set utility valarray variant vector
    version)

include(${MANIFEST})

# The tree's own top directories: a header whose name starts with one of them
# is a project header, whatever its brackets.
file(GLOB project_dirs RELATIVE ${ROOT} LIST_DIRECTORIES true ${ROOT}/*)
list(FILTER project_dirs EXCLUDE REGEX "^\\.")
set(kept "")
foreach(entry ${project_dirs})
  if(IS_DIRECTORY ${ROOT}/${entry})
    list(APPEND kept ${entry})
  endif()
endforeach()
set(project_dirs ${kept})

# TRUE when `dir` is `top` or a directory below it.
function(is_within dir top out)
  string(LENGTH "${top}/" length)
  string(SUBSTRING "${dir}/" 0 ${length} head)
  if(head STREQUAL "${top}/")
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

# The code of a file without its comments, string and character literals, so
# that what they say is not taken for a use.
function(code_of path out)
  file(READ ${path} text)
  string(REGEX REPLACE "'(\\\\[^\n']*|[^'\\\\\n])'" "' '" text "${text}")
  string(REGEX REPLACE "\"([^\"\\\\\n]|\\\\.)*\"" "\"\"" text "${text}")
  string(REGEX REPLACE "//[^\n]*" "" text "${text}")
  string(REGEX REPLACE "/\\*([^*]|\\*+[^*/])*\\*+/" " " text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# An include directive: # (or its digraph %:) first on its line, where a
# comment counts as a blank.
set(blank "([ \t]|/\\*([^*]|\\*+[^*/])*\\*+/)*")
set(directive "^${blank}(#|%:)${blank}(include|include_next|import)")

set(faults "")
foreach(target ${layered_targets})
  set(dir ${dir_${target}})
  set(files "")
  foreach(scanned ${dir} ${subdirs_${target}})
    file(GLOB scanned_files RELATIVE ${ROOT} LIST_DIRECTORIES false ${ROOT}/${scanned}/*)
    list(APPEND files ${scanned_files})
  endforeach()
  list(SORT files)
  foreach(file ${files})
    get_filename_component(file_dir ${file} DIRECTORY)
    # The host libraries whose headers and names this file may use.
    set(allowed_hosts "")
    foreach(host ${host_targets})
      is_within("${file_dir}" "${within_${host}}" inside)
      if(host IN_LIST hosts_${target} AND inside)
        list(APPEND allowed_hosts ${host})
      endif()
    endforeach()

    file(STRINGS ${ROOT}/${file} includes REGEX "${directive}([^A-Za-z0-9_]|$)")
    foreach(line ${includes})
      # A line holding a ; comes apart; only its first part is the include.
      if(NOT line MATCHES "${directive}")
        continue()
      endif()
      if(NOT line MATCHES "${directive}${blank}(<[^>]+>|\"[^\"]+\")")
        string(STRIP "${line}" line)
        list(APPEND faults "${file}: \"${line}\" does not spell out the header it includes")
        continue()
      endif()
      string(REGEX REPLACE "^.*(<[^>]+>|\"[^\"]+\").*$" "\\1" written "${CMAKE_MATCH_0}")
      string(LENGTH "${written}" length)
      math(EXPR length "${length} - 2")
      string(SUBSTRING "${written}" 1 ${length} header)
      string(SUBSTRING "${written}" 0 1 kind)

      if(header MATCHES "(^|/)\\.\\.?(/|$)")
        list(APPEND faults "${file}: ${written} names a directory above its own: name the header from the top of the tree")
        continue()
      endif()
      # A project header: beside the file (in quotes), or under one of the
      # tree's top directories.
      set(header_dir "")
      string(REGEX REPLACE "/.*$" "" first "${header}")
      if(kind STREQUAL "\"" AND EXISTS ${ROOT}/${file_dir}/${header}
         AND NOT IS_DIRECTORY ${ROOT}/${file_dir}/${header})
        get_filename_component(header_dir ${file_dir}/${header} DIRECTORY)
      elseif(header MATCHES "/" AND first IN_LIST project_dirs)
        get_filename_component(header_dir ${header} DIRECTORY)
      endif()
      if(header_dir)
        if(header_dir STREQUAL dir OR header_dir IN_LIST dirs_${target})
          continue()
        endif()
        if(header_dir IN_LIST subdirs_${target})
          if(header_dir STREQUAL file_dir)
            continue()
          endif()
          list(APPEND faults "${file}: ${written} belongs to ${header_dir}/, whose files alone include it")
          continue()
        endif()
        if(header_dir IN_LIST sealed_${target})
          list(APPEND faults "${file}: ${written} is in ${header_dir}/, which ${target} reaches only through the libraries it links")
          continue()
        endif()
        string(REPLACE ";" " " reach "${reach_${target}}")
        list(APPEND faults "${file}: ${written} is outside ${dir}/ and every library that ${target} links (it reaches: ${reach})")
        continue()
      endif()

      # A system header: the C++ standard library's, or a host library's in
      # the directory that library is for.
      set(owners "")
      foreach(host ${host_targets})
        foreach(pattern ${patterns_${host}})
          if(header MATCHES "${pattern}" AND NOT host IN_LIST owners)
            list(APPEND owners ${host})
          endif()
        endforeach()
      endforeach()
      if(NOT owners)
        if(NOT header IN_LIST standard_headers)
          list(APPEND faults "${file}: ${written} is no C++ standard header and no library that ${target} links provides it")
        endif()
        continue()
      endif()
      set(provided FALSE)
      foreach(host ${owners})
        if(host IN_LIST allowed_hosts)
          set(provided TRUE)
        endif()
      endforeach()
      if(provided)
        continue()
      endif()
      list(GET owners 0 owner)
      if(owner IN_LIST hosts_${target})
        list(APPEND faults "${file}: ${written} is a header of ${owner}, which only ${within_${owner}}/ may include")
      else()
        list(APPEND faults "${file}: ${written} comes from ${owner}, which ${target} does not link")
      endif()
    endforeach()

    # The names of the host libraries this file may not use.
    set(code "")
    foreach(host ${host_targets})
      if(host IN_LIST allowed_hosts OR NOT names_${host})
        continue()
      endif()
      if(code STREQUAL "")
        code_of(${ROOT}/${file} code)
      endif()
      foreach(pattern ${names_${host}})
        string(REGEX MATCHALL "${pattern}" uses "${code}")
        foreach(use ${uses})
          string(REGEX REPLACE "^[^A-Za-z_:]+" "" use "${use}")
          string(REGEX REPLACE "[^A-Za-z0-9_:]+.*$" "" use "${use}")
          string(REGEX REPLACE ":+$" "" use "${use}")
          list(APPEND faults "${file}: uses ${use}, which is ${host}'s: only ${within_${host}}/ may")
        endforeach()
      endforeach()
    endforeach()
  endforeach()
endforeach()

# The project headers a file includes, as paths from the top of the tree:
# those that exist (a missing one the compiler reports). Kept per file, as
# the walk below reads the same headers for many files.
function(project_includes file out)
  string(MAKE_C_IDENTIFIER "includes_${file}" key)
  get_property(known GLOBAL PROPERTY ${key} SET)
  if(known)
    get_property(found GLOBAL PROPERTY ${key})
    set(${out} "${found}" PARENT_SCOPE)
    return()
  endif()
  get_filename_component(file_dir ${file} DIRECTORY)
  set(found "")
  file(STRINGS ${ROOT}/${file} lines REGEX "${directive}")
  foreach(line ${lines})
    if(NOT line MATCHES "(<[^>]+>|\"[^\"]+\")")
      continue()
    endif()
    string(LENGTH "${CMAKE_MATCH_1}" length)
    math(EXPR length "${length} - 2")
    string(SUBSTRING "${CMAKE_MATCH_1}" 1 ${length} header)
    string(REGEX REPLACE "/.*$" "" first "${header}")
    if(EXISTS ${ROOT}/${file_dir}/${header} AND NOT IS_DIRECTORY ${ROOT}/${file_dir}/${header})
      list(APPEND found ${file_dir}/${header})
    elseif(first IN_LIST project_dirs AND EXISTS ${ROOT}/${header})
      list(APPEND found ${header})
    endif()
  endforeach()
  set_property(GLOBAL PROPERTY ${key} "${found}")
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# A sealed layer meets the platform only through what the layers between
# hand on: no header it includes, nor any header those include in turn, may
# include a sealed directory's header.
foreach(target ${layered_targets})
  if(NOT sealed_${target})
    continue()
  endif()
  set(files "")
  foreach(scanned ${dir_${target}} ${subdirs_${target}})
    file(GLOB scanned_files RELATIVE ${ROOT} LIST_DIRECTORIES false ${ROOT}/${scanned}/*)
    list(APPEND files ${scanned_files})
  endforeach()
  list(SORT files)
  foreach(file ${files})
    project_includes(${file} queue)
    set(seen ${queue})
    while(queue)
      list(POP_FRONT queue header)
      project_includes(${header} next)
      foreach(included ${next})
        if(included IN_LIST seen)
          continue()
        endif()
        list(APPEND seen ${included})
        get_filename_component(included_dir ${included} DIRECTORY)
        if(included_dir IN_LIST sealed_${target})
          list(APPEND faults "${file}: ${header} hands on ${included}, from ${included_dir}/, which ${target} reaches only through the libraries it links")
        else()
          list(APPEND queue ${included})
        endif()
      endforeach()
    endwhile()
  endforeach()
endforeach()

if(faults)
  list(REMOVE_DUPLICATES faults)
  string(REPLACE ";" "\n  " text "${faults}")
  message(FATAL_ERROR "Includes and names that reach past their library's layer:\n  ${text}")
endif()
