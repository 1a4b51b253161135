# Builds and runs the consumer project by one route and fails on the first fault.
#   cmake -DROUTE=find_package|add_subdirectory -DSOURCE_DIR=<project> -DBUILD_DIR=<built tree>
#         -DWORK_DIR=<scratch> -DGENERATOR=<generator> -DCXX_COMPILER=<compiler> -DJOBS=<n>
#         -P RunConsumer.cmake
# find_package installs the already-built tree into a scratch prefix first; add_subdirectory
# compiles the library again inside the consumer's build, where it must stay quiet: no
# programs, tests, benchmarks, C language or install rules of its own.

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE output
                  ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "failed (${status}): ${ARGN}\n${output}")
  endif()
  set(output "${output}" PARENT_SCOPE)
endfunction()

# Runs a program; its standard output must equal the expected text.
function(expect_output expected)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE output)
  if(NOT status EQUAL 0 OR NOT output STREQUAL expected)
    message(FATAL_ERROR "${ARGN} exited with ${status} and wrote\n${output}\ninstead of\n${expected}")
  endif()
endfunction()

file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)
set(build ${WORK_DIR}/build)
set(configure ${CMAKE_COMMAND} -S ${SOURCE_DIR}/tests/consumer -B ${build} -G ${GENERATOR}
              -DCMAKE_CXX_COMPILER=${CXX_COMPILER} -DCMAKE_BUILD_TYPE=Release -DQZB_ROUTE=${ROUTE})
if(ROUTE STREQUAL "find_package")
  run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})
  run(${configure} -DCMAKE_PREFIX_PATH=${prefix})
else()
  run(${configure} -DQZB_SOURCE_DIR=${SOURCE_DIR})
  if(EXISTS ${build}/qzbrastovin/tests OR EXISTS ${build}/qzbrastovin/bench)
    message(FATAL_ERROR "a subproject build configured the tests or the benchmarks")
  endif()
  file(STRINGS ${build}/CMakeCache.txt c_compiler REGEX "^CMAKE_C_COMPILER:")
  if(c_compiler)
    message(FATAL_ERROR "a subproject build enabled the C language: ${c_compiler}")
  endif()
endif()
run(${CMAKE_COMMAND} --build ${build} --parallel ${JOBS})

expect_output("3 6 4 8 | 340282366920938463463374607431768211456 | COMPLETE | host\n"
              ${build}/consumer)

if(ROUTE STREQUAL "find_package")
  # The installed programs print what the project's own build prints.
  foreach(program corvenda ostrelle)
    execute_process(COMMAND ${BUILD_DIR}/${program} OUTPUT_VARIABLE expected)
    expect_output("${expected}" ${prefix}/bin/${program})
  endforeach()
elseif(EXISTS ${build}/qzbrastovin/corvenda OR EXISTS ${build}/qzbrastovin/ostrelle)
  message(FATAL_ERROR "a subproject build built the programs")
endif()

# The host's own install holds the host's files only.
set(host_prefix ${WORK_DIR}/host_prefix)
run(${CMAKE_COMMAND} --install ${build} --prefix ${host_prefix})
file(GLOB_RECURSE installed RELATIVE ${host_prefix} ${host_prefix}/*)
if(NOT installed STREQUAL "bin/consumer")
  message(FATAL_ERROR "the host's install holds more than its own program: ${installed}")
endif()

# Public headers compile from outside; internal ones are not found.
include(${build}/probes.cmake)
foreach(probe IN LISTS QZB_PROBES)
  string(REPLACE "|" ";" probe "${probe}")
  list(GET probe 0 kind)
  list(GET probe 1 header)
  list(GET probe 2 target)
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${build} --target ${target}
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(kind STREQUAL "public" AND NOT status EQUAL 0)
    message(FATAL_ERROR "public header ${header} does not compile from outside:\n${output}")
  endif()
  if(kind STREQUAL "internal")
    string(FIND "${output}" "${header}: No such file or directory" missing)
    string(FIND "${output}" "'${header}' file not found" missingForClang)
    if(status EQUAL 0 OR (missing EQUAL -1 AND missingForClang EQUAL -1))
      message(FATAL_ERROR "internal header ${header} is reachable from outside:\n${output}")
    endif()
  endif()
endforeach()

if(ROUTE STREQUAL "find_package")
  file(GLOB_RECURSE archives RELATIVE ${prefix} ${prefix}/*.a)
  if(NOT archives MATCHES "^lib[^/;]*/libqzbrastovin\\.a$")
    message(FATAL_ERROR "installed archives: ${archives}")
  endif()
endif()
