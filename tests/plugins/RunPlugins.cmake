# Builds the plugins project (two plugins and a host program, each with a copy of the library
# under link-time optimisation) and fails on the first fault.
#   cmake -DSOURCE_DIR=<project> -DWORK_DIR=<scratch> -DGENERATOR=<generator>
#         -DCXX_COMPILER=<compiler> -DNM=<nm> -DJOBS=<n> -P RunPlugins.cmake
# The library is built without sanitizers whatever the calling build uses: a sanitized library
# does not load into plain plugins.

include(${CMAKE_CURRENT_LIST_DIR}/../OutsideProject.cmake)

# A binary exports none of the library's own definitions: no strong dynamic symbol names the
# library. Weak ones are the binary's own copies of inline code from the public headers.
function(expect_no_library_exports binary)
  execute_process(COMMAND ${NM} --dynamic --defined-only --demangle ${binary}
                  OUTPUT_VARIABLE output COMMAND_ERROR_IS_FATAL ANY)
  string(REPLACE "\n" ";" symbols "${output}")
  set(exported)
  foreach(symbol IN LISTS symbols)
    if(symbol MATCHES "^[0-9a-f]* [A-TX-Z] .*QZBrastovin")
      list(APPEND exported "${symbol}")
    endif()
  endforeach()
  if(exported)
    list(LENGTH exported count)
    list(SUBLIST exported 0 10 shown)
    list(JOIN shown "\n" shown)
    message(FATAL_ERROR "${binary} exports ${count} symbols of the library, among them\n${shown}")
  endif()
endfunction()

set(config Release)
set(build ${WORK_DIR}/build)
# The build folder is kept, so that a run with nothing changed builds nothing.
keep_build_folder(${build} ${CXX_COMPILER} ${GENERATOR})
# Their output goes to this script's own; a failure ends it.
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR}/tests/plugins -B ${build}
                        -G ${GENERATOR} ${QZB_UNCACHE} -DCMAKE_CXX_COMPILER=${CXX_COMPILER}
                        -DCMAKE_BUILD_TYPE=${config} -DCMAKE_CXX_FLAGS=${QZB_HOST_FLAGS}
                        -DQZB_SOURCE_DIR=${SOURCE_DIR}
                COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${CMAKE_COMMAND} --build ${build} --config ${config} --parallel ${JOBS}
                COMMAND_ERROR_IS_FATAL ANY)
include(${build}/files-${config}.cmake)

set(report "COMPLETE 16 79228162514264337593543950336")
expect_output("first: ${report}\nsecond: ${report}\n"
              ${QZB_LOADER} ${QZB_PLUGIN_FIRST} ${QZB_PLUGIN_SECOND})
expect_output("host: 16\nfirst: ${report}\n" ${QZB_HOST} ${QZB_PLUGIN_FIRST})
foreach(binary ${QZB_PLUGIN_FIRST} ${QZB_HOST})
  expect_no_library_exports(${binary})
endforeach()
