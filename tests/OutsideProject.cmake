# For the scripts that build an outside project of the library's in a folder kept from one test
# run to the next, and run its programs.

# Starts the folder anew when its cache was made with another compiler or generator: CMake
# would otherwise drop that cache itself and configure again without the settings given on the
# command line.
function(keep_build_folder folder compiler generator)
  if(NOT EXISTS ${folder}/CMakeCache.txt)
    return()
  endif()
  file(STRINGS ${folder}/CMakeCache.txt cached REGEX "^CMAKE_(CXX_COMPILER|GENERATOR):[A-Z]+=")
  list(TRANSFORM cached REPLACE "^([A-Z_]+):[A-Z]+=" "\\1=")
  list(SORT cached)
  if(NOT cached STREQUAL "CMAKE_CXX_COMPILER=${compiler};CMAKE_GENERATOR=${generator}")
    file(REMOVE_RECURSE ${folder})
  endif()
endfunction()

# Options and find results kept in a cache from an earlier run would hide a changed default;
# these arguments of a configure step drop them.
set(QZB_UNCACHE -U QZB_* -U QZBrastovin_*)

# The host's own flags: the project's warnings, as errors.
set(QZB_HOST_FLAGS "-Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion -Werror")

# Runs a program without LD_LIBRARY_PATH; it must exit with status 0 and write exactly the
# expected text on standard output.
function(expect_output expected)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=LD_LIBRARY_PATH ${ARGN}
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT status EQUAL 0 OR NOT output STREQUAL expected)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "${command} exited with ${status} and wrote\n${output}${errors}"
                        "instead of\n${expected}")
  endif()
endfunction()
