# Builds and runs the consumer project by one route and fails on the first fault.
#   cmake -DROUTE=find_package|add_subdirectory|shared -DSOURCE_DIR=<project>
#         -DBUILD_DIR=<built tree> -DCONFIG=<configuration> -DCORVENDA=<program>
#         -DOSTRELLE=<program> -DWORK_DIR=<scratch> -DGENERATOR=<generator>
#         -DCXX_COMPILER=<compiler> -DNM=<nm> -DJOBS=<n> [-DSANITIZE=ON] [-DTSAN=ON]
#         -P RunConsumer.cmake
# find_package installs the already-built tree into a scratch prefix first; shared builds the
# project anew as a shared library with its programs, installs that, and then goes on as
# find_package does; add_subdirectory compiles the library again inside the consumer's build,
# where it must stay quiet: no programs, tests, benchmarks, C language or install rules of its
# own. Every route compiles the host under strict warning flags, as errors. A sanitized library
# links into sanitized programs only, so with SANITIZE or TSAN the plugin is left out.

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE output
                  ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "failed (${status}): ${ARGN}\n${output}")
  endif()
  set(output "${output}" PARENT_SCOPE)
endfunction()

# Runs a program without LD_LIBRARY_PATH; its standard output must equal the expected text.
function(expect_output expected)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=LD_LIBRARY_PATH ${ARGN}
                  RESULT_VARIABLE status OUTPUT_VARIABLE output)
  if(NOT status EQUAL 0 OR NOT output STREQUAL expected)
    message(FATAL_ERROR "${ARGN} exited with ${status} and wrote\n${output}\ninstead of\n${expected}")
  endif()
endfunction()

# The installed files of the library, relative to the prefix, must match the pattern. The last
# one, the library itself, must define no test-only hook.
function(expect_installed_library prefix pattern)
  file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${prefix} ${prefix}/lib*/libqzbrastovin*)
  list(SORT files)
  if(NOT files MATCHES "${pattern}")
    message(FATAL_ERROR "installed library files: ${files}")
  endif()
  list(GET files -1 library)
  set(dynamic)
  if(library MATCHES "\\.so")
    set(dynamic --dynamic)
  endif()
  run(${NM} --demangle --defined-only ${dynamic} ${prefix}/${library})
  set(hooks setReferenceCount referenceCount keptForever injectedCoreFailure injectedCoreException
            coreStartupFlag coreStartupProbe)
  list(JOIN hooks "|" hooks)
  if(output MATCHES "(${hooks})\\(")
    message(FATAL_ERROR "${library} defines a test-only hook: ${CMAKE_MATCH_0}")
  endif()
endfunction()

foreach(option SANITIZE TSAN)
  if(NOT ${option})
    set(${option} OFF)
  endif()
endforeach()
set(plugin ON)
if(SANITIZE OR TSAN)
  set(plugin OFF)
endif()
set(host_flags "-Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion -Werror")

# The consumer project finds the shared library as it finds the static one: installed.
set(consumer_route ${ROUTE})
if(ROUTE STREQUAL "shared")
  set(consumer_route find_package)
endif()

file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)
set(build ${WORK_DIR}/build)
set(configure ${CMAKE_COMMAND} -S ${SOURCE_DIR}/tests/consumer -B ${build} -G ${GENERATOR}
              -DCMAKE_CXX_COMPILER=${CXX_COMPILER} -DCMAKE_BUILD_TYPE=${CONFIG}
              -DCMAKE_CXX_FLAGS=${host_flags} -DQZB_ROUTE=${consumer_route} -DQZB_PLUGIN=${plugin})
if(ROUTE STREQUAL "shared")
  set(project_build ${WORK_DIR}/project)
  run(${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${project_build} -G ${GENERATOR}
      -DCMAKE_CXX_COMPILER=${CXX_COMPILER} -DCMAKE_BUILD_TYPE=${CONFIG} -DBUILD_SHARED_LIBS=ON
      -DQZB_BUILD_TESTS=OFF -DQZB_BUILD_BENCHMARKS=OFF)
  run(${CMAKE_COMMAND} --build ${project_build} --config ${CONFIG} --parallel ${JOBS})
  run(${CMAKE_COMMAND} --install ${project_build} --config ${CONFIG} --prefix ${prefix})
  expect_installed_library(${prefix}
    "^lib[^/;]*/libqzbrastovin\\.so;lib[^/;]*/libqzbrastovin\\.so\\.0\\.6;lib[^/;]*/libqzbrastovin\\.so\\.0\\.6\\.[0-9]+$")
  run(${configure} -DCMAKE_PREFIX_PATH=${prefix})
elseif(ROUTE STREQUAL "find_package")
  run(${CMAKE_COMMAND} --install ${BUILD_DIR} --config ${CONFIG} --prefix ${prefix})
  expect_installed_library(${prefix} "^lib[^/;]*/libqzbrastovin\\.a$")
  run(${configure} -DCMAKE_PREFIX_PATH=${prefix})
else()
  run(${configure} -DQZB_SOURCE_DIR=${SOURCE_DIR} -DQZB_SANITIZE=${SANITIZE} -DQZB_TSAN=${TSAN})
  if(EXISTS ${build}/qzbrastovin/tests OR EXISTS ${build}/qzbrastovin/bench)
    message(FATAL_ERROR "a subproject build configured the tests or the benchmarks")
  endif()
  file(STRINGS ${build}/CMakeCache.txt c_compiler REGEX "^CMAKE_C_COMPILER:")
  if(c_compiler)
    message(FATAL_ERROR "a subproject build enabled the C language: ${c_compiler}")
  endif()
endif()
run(${CMAKE_COMMAND} --build ${build} --config ${CONFIG} --parallel ${JOBS})

include(${build}/programs-${CONFIG}.cmake)
expect_output("3 6 4 8 | 340282366920938463463374607431768211456 | COMPLETE | host\n"
              ${QZB_CONSUMER})
if(plugin)
  expect_output("plugin: COMPLETE 340282366920938463463374607431768211456\n" ${QZB_PLUGIN_HOST})
endif()

if(ROUTE STREQUAL "add_subdirectory")
  # A recursive glob finds them in any configuration's folder below.
  file(GLOB_RECURSE programs ${build}/qzbrastovin/corvenda ${build}/qzbrastovin/ostrelle)
  if(programs)
    message(FATAL_ERROR "a subproject build built the programs: ${programs}")
  endif()
else()
  # The installed programs print what the project's own build prints.
  foreach(program CORVENDA OSTRELLE)
    execute_process(COMMAND ${${program}} OUTPUT_VARIABLE expected)
    string(TOLOWER ${program} name)
    expect_output("${expected}" ${prefix}/bin/${name})
  endforeach()
endif()

# The host's own install holds the host's files only.
set(host_prefix ${WORK_DIR}/host_prefix)
run(${CMAKE_COMMAND} --install ${build} --config ${CONFIG} --prefix ${host_prefix})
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
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${build} --config ${CONFIG} --target ${target}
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
