# The include check on a small tree of its own: run with
#   cmake -DCHECKER=<check_layers.cmake> -DWORK=<scratch directory> -P check_layers_test.cmake
# A lower layer that includes a higher one's header, a layer that includes the
# header of a layer sealed from it, a host header outside the platform and an
# unknown system header are each refused by name; the same tree without them
# passes.
cmake_minimum_required(VERSION 3.20)

file(REMOVE_RECURSE ${WORK})
file(WRITE ${WORK}/manifest.cmake [[
set(layered_targets lib_low lib_high lib_top)
set(host_targets host_posix)
set(patterns_host_posix "\\.h$")
set(dir_lib_low low)
set(dirs_lib_low )
set(reach_lib_low )
set(patterns_lib_low)
set(dir_lib_high high)
set(dirs_lib_high low)
set(reach_lib_high lib_low)
set(patterns_lib_high)
set(dir_lib_top top)
set(dirs_lib_top high)
set(sealed_lib_top low)
set(reach_lib_top lib_high lib_low)
set(patterns_lib_top)
]])
file(WRITE ${WORK}/tree/low/low.h "#include <string>\n#include \"low/other.h\"\n#include \"same_dir.h\"\n")
file(WRITE ${WORK}/tree/high/high.cpp "#include \"low/low.h\"\n#include <vector>\n")
file(WRITE ${WORK}/tree/top/top.cpp "#include \"high/high.h\"\n")

function(run_check expect_fail)
  execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${WORK}/tree -DMANIFEST=${WORK}/manifest.cmake
                          -P ${CHECKER}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(output "${out}${err}" PARENT_SCOPE)
  if(expect_fail AND rc EQUAL 0)
    message(FATAL_ERROR "the check passed a tree that breaks the layers:\n${out}${err}")
  elseif(NOT expect_fail AND NOT rc EQUAL 0)
    message(FATAL_ERROR "the check refused a tree within its layers:\n${out}${err}")
  endif()
endfunction()

run_check(FALSE)

file(APPEND ${WORK}/tree/top/top.cpp "#include \"low/low.h\"\n")
file(APPEND ${WORK}/tree/low/low.h "#include \"high/high.h\"\n  #  include <unistd.h>\n#include <boost/any.hpp>\n")
run_check(TRUE)
string(REGEX REPLACE "[ \t\r\n]+" " " output "${output}")
foreach(expected
        "low/low.h: \"high/high.h\" is outside low/ and every library that lib_low links"
        "low/low.h: <unistd.h> comes from host_posix, which lib_low does not link"
        "low/low.h: <boost/any.hpp> is no C++ standard header and no library that lib_low links"
        "top/top.cpp: \"low/low.h\" is in low/, which lib_top reaches only through the libraries it links")
  string(FIND "${output}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "expected the fault \"${expected}\" in:\n${output}")
  endif()
endforeach()
foreach(unexpected "<string>" "low/other.h" "same_dir.h" "high/high.cpp")
  string(FIND "${output}" "${unexpected}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "\"${unexpected}\" is within the layers but was refused:\n${output}")
  endif()
endforeach()
