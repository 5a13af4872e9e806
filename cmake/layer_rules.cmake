# The layers of the tree and the rules the build enforces for them.
#
# Each directory's library belongs to one layer and may link only the layers
# named for it below; configuring refuses any other link. The build target
# `layer_check` (part of every build) then reads each library's sources and
# headers and refuses an #include of a header that the library cannot reach
# through what it links: a project header of another directory, or a system
# header that is neither the C++ standard library's nor provided by a linked
# host library. Host libraries (the terminal library, the POSIX C library)
# are linked PRIVATE by console/platform, so their headers reach no one else.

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
set(tarn_layer_links_platform host)
set(tarn_layer_dirs_host "")
set(tarn_layer_links_host "")
set(tarn_layers shell jobs viewer bbsdata console platform host)
# Layers whose headers a layer reaches but may not include: the jobs meet the
# platform only through what the console and the Bbs hand on (key codes,
# text files, the BBS's files by role).
set(tarn_layer_sealed_jobs platform)

# The host libraries and the system headers each provides (patterns as in
# string(REGEX)). The C++ standard library's headers are open to every layer.
add_library(tarn_host_terminal INTERFACE)
if(NOT WIN32)
  target_link_libraries(tarn_host_terminal INTERFACE PkgConfig::NCURSESW)
endif()
set_property(TARGET tarn_host_terminal PROPERTY TARN_HEADERS "^n?curses\\.h$" "^term\\.h$")
# The POSIX C library's headers, and the standard headers that reach the file
# system, the clock, signals and the locale: these too only through the platform.
add_library(tarn_host_posix INTERFACE)
set_property(TARGET tarn_host_posix PROPERTY TARN_HEADERS "\\.h$" "^sys/"
             "^(filesystem|fstream|iostream|chrono|ctime|csignal|clocale|thread)$")
set_property(TARGET tarn_host_terminal tarn_host_posix PROPERTY TARN_LAYER host)
target_link_libraries(tarn_platform PRIVATE tarn_host_terminal tarn_host_posix)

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
set(manifest "set(layered_targets ${tarn_layered_targets})\nset(host_targets tarn_host_terminal tarn_host_posix)\n")
foreach(host tarn_host_terminal tarn_host_posix)
  get_target_property(patterns ${host} TARN_HEADERS)
  tarn_quote("${patterns}" quoted)
  string(APPEND manifest "set(patterns_${host}${quoted})\n")
endforeach()
foreach(target ${tarn_layered_targets})
  get_target_property(dir ${target} TARN_DIR)
  get_target_property(layer ${target} TARN_LAYER)
  get_target_property(direct ${target} LINK_LIBRARIES)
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
  set(patterns "")
  foreach(dep ${reach})
    get_target_property(dep_dir ${dep} TARN_DIR)
    get_target_property(dep_layer ${dep} TARN_LAYER)
    if(dep_dir AND dep_layer IN_LIST tarn_layer_sealed_${layer})
      list(APPEND sealed ${dep_dir})
    elseif(dep_dir)
      list(APPEND dirs ${dep_dir})
    endif()
    get_target_property(dep_patterns ${dep} TARN_HEADERS)
    if(dep_patterns)
      list(APPEND patterns ${dep_patterns})
    endif()
  endforeach()
  tarn_quote("${patterns}" quoted)
  get_target_property(subdirs ${target} TARN_SUBDIRS)
  if(NOT subdirs)
    set(subdirs "")
  endif()
  string(APPEND manifest "set(dir_${target} ${dir})\nset(subdirs_${target} ${subdirs})\n"
                         "set(dirs_${target} ${dirs})\n"
                         "set(sealed_${target} ${sealed})\n"
                         "set(reach_${target} ${reach})\nset(patterns_${target}${quoted})\n")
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
    file(GLOB files CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${scanned}/*.cpp
         ${CMAKE_CURRENT_SOURCE_DIR}/${scanned}/*.h)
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
