# For the scripts that build an outside project in a folder kept from one test run to the next.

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
