# Run by the `layer_check` target (see layer_rules.cmake):
#   cmake -DROOT=<source tree> -DMANIFEST=<manifest.cmake> -P check_layers.cmake
# Fails listing every #include that reaches past what the including library
# links.

cmake_minimum_required(VERSION 3.20)

# The C++ standard library's headers; every other <...> header must come from
# a linked host library.
set(standard_headers
    algorithm any array atomic barrier bit bitset cassert cctype cerrno cfenv cfloat charconv
    chrono cinttypes climits clocale cmath codecvt compare complex concepts condition_variable
    coroutine csetjmp csignal cstdarg cstddef cstdint cstdio cstdlib cstring ctime cuchar cwchar
    cwctype deque exception execution filesystem format forward_list fstream functional future
    initializer_list iomanip ios iosfwd iostream istream iterator latch limits list locale map
    memory memory_resource mutex new numbers numeric optional ostream queue random ranges ratio
    regex scoped_allocator semaphore set shared_mutex source_location span sstream stack
    stdexcept stop_token streambuf string string_view syncstream system_error thread tuple
    type_traits typeindex typeinfo unordered_map unordered_set utility valarray variant vector
    version)

include(${MANIFEST})
set(faults "")
foreach(target ${layered_targets})
  set(dir ${dir_${target}})
  set(files "")
  foreach(scanned ${dir} ${subdirs_${target}})
    file(GLOB scanned_files RELATIVE ${ROOT} ${ROOT}/${scanned}/*.cpp ${ROOT}/${scanned}/*.h)
    list(APPEND files ${scanned_files})
  endforeach()
  list(SORT files)
  foreach(file ${files})
    file(STRINGS ${ROOT}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(include ${includes})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*([<\"])([^>\"]*)[>\"].*$" "\\1\\2" include
                           "${include}")
      string(SUBSTRING "${include}" 0 1 kind)
      string(SUBSTRING "${include}" 1 -1 header)
      if(kind STREQUAL "\"")
        get_filename_component(header_dir ${header} DIRECTORY)
        if(header_dir STREQUAL "" OR header_dir STREQUAL dir OR header_dir IN_LIST subdirs_${target}
           OR header_dir IN_LIST dirs_${target})
          continue()
        endif()
        if(header_dir IN_LIST sealed_${target})
          list(APPEND faults "${file}: \"${header}\" is in ${header_dir}/, which ${target} reaches only through the libraries it links")
          continue()
        endif()
        string(REPLACE ";" " " reach "${reach_${target}}")
        list(APPEND faults "${file}: \"${header}\" is outside ${dir}/ and every library that ${target} links (it reaches: ${reach})")
        continue()
      endif()
      set(provided FALSE)
      foreach(pattern ${patterns_${target}})
        if(header MATCHES "${pattern}")
          set(provided TRUE)
        endif()
      endforeach()
      if(provided)
        continue()
      endif()
      set(owner "")
      foreach(host ${host_targets})
        foreach(pattern ${patterns_${host}})
          if(NOT owner AND header MATCHES "${pattern}")
            set(owner ${host})
          endif()
        endforeach()
      endforeach()
      if(owner)
        list(APPEND faults "${file}: <${header}> comes from ${owner}, which ${target} does not link")
      elseif(NOT header IN_LIST standard_headers)
        list(APPEND faults "${file}: <${header}> is no C++ standard header and no library that ${target} links provides it")
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults)
  string(REPLACE ";" "\n  " text "${faults}")
  message(FATAL_ERROR "Includes that reach past their library's layer:\n  ${text}")
endif()
