# Builds and runs the consumer project by one route and fails on the first fault.
#   cmake -DROUTE=find_package|add_subdirectory|shared -DSOURCE_DIR=<project>
#         -DBUILD_DIR=<built tree> -DCONFIG=<configuration> -DCORVENDA=<program>
#         -DOSTRELLE=<program> -DWORK_DIR=<scratch> -DGENERATOR=<generator>
#         -DCXX_COMPILER=<compiler> -DNM=<nm> -DJOBS=<n> [-DSHARED=ON] [-DPROGRAMS=ON]
#         [-DSTATIC_GMP=ON] [-DSANITIZE=ON] [-DTSAN=ON] -P RunConsumer.cmake
# SHARED, PROGRAMS, STATIC_GMP, SANITIZE and TSAN are the built tree's BUILD_SHARED_LIBS,
# QZB_BUILD_PROGRAMS, QZB_STATIC_GMP, QZB_SANITIZE and QZB_TSAN. find_package installs the
# already-built tree into a scratch prefix first; shared builds the project anew as a shared
# library with the same choice of programs, installs that, and then goes on as find_package does;
# add_subdirectory compiles the library again, of the built tree's kind and with its options,
# inside the consumer's build, where it must stay quiet: no programs, tests, benchmarks, C language
# or install rules of its own beyond a shared library's run-time files. Every route compiles the
# host under strict warning flags, as errors, and runs the host's installed program.
# The builds in WORK_DIR are kept from one run to the next and brought up to date in place, so an
# unchanged tree builds nothing again; the install prefixes are emptied and installed again on
# every run, so that no file of an earlier run stands in for one of this run.

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE output
                  ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "failed (${status}): ${ARGN}\n${output}")
  endif()
  set(output "${output}" PARENT_SCOPE)
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/../OutsideProject.cmake)

# The files below the folder, relative to it and sorted, must match the pattern.
function(expect_files folder glob pattern)
  file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${folder} ${folder}/${glob})
  list(SORT files)
  if(NOT files MATCHES "${pattern}")
    message(FATAL_ERROR "files in ${folder}: ${files}\ninstead of the pattern ${pattern}")
  endif()
  set(files "${files}" PARENT_SCOPE)
endfunction()

# The installed files of the library must match the pattern. The last one, the library itself,
# must define no test-only hook.
function(expect_installed_library prefix pattern)
  expect_files(${prefix} "lib*/libqzbrastovin*" "${pattern}")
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

foreach(option SHARED PROGRAMS STATIC_GMP SANITIZE TSAN)
  if(NOT ${option})
    set(${option} OFF)
  endif()
endforeach()
set(static_library "^lib[^/;]*/libqzbrastovin\\.a$")
set(shared_library_runtime "lib[^/;]*/libqzbrastovin\\.so\\.0\\.6;lib[^/;]*/libqzbrastovin\\.so\\.0\\.6\\.[0-9]+$")
set(shared_library "^lib[^/;]*/libqzbrastovin\\.so;${shared_library_runtime}")

# The consumer project finds the shared library as it finds the static one: installed.
set(consumer_route ${ROUTE})
if(ROUTE STREQUAL "shared")
  set(consumer_route find_package)
endif()

set(prefix ${WORK_DIR}/prefix)
set(host_prefix ${WORK_DIR}/host_prefix)
set(build ${WORK_DIR}/build)
file(REMOVE_RECURSE ${prefix} ${host_prefix})
set(uncache ${QZB_UNCACHE})
keep_build_folder(${build} ${CXX_COMPILER} ${GENERATOR})
set(configure ${CMAKE_COMMAND} -S ${SOURCE_DIR}/tests/consumer -B ${build} -G ${GENERATOR}
              ${uncache} -DCMAKE_CXX_COMPILER=${CXX_COMPILER} -DCMAKE_BUILD_TYPE=${CONFIG}
              -DCMAKE_CXX_FLAGS=${QZB_HOST_FLAGS} -DQZB_ROUTE=${consumer_route})
if(ROUTE STREQUAL "shared")
  set(project_build ${WORK_DIR}/project)
  keep_build_folder(${project_build} ${CXX_COMPILER} ${GENERATOR})
  run(${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${project_build} -G ${GENERATOR} ${uncache}
      -DCMAKE_CXX_COMPILER=${CXX_COMPILER} -DCMAKE_BUILD_TYPE=${CONFIG} -DBUILD_SHARED_LIBS=ON
      -DQZB_BUILD_PROGRAMS=${PROGRAMS} -DQZB_BUILD_TESTS=OFF -DQZB_BUILD_BENCHMARKS=OFF)
  run(${CMAKE_COMMAND} --build ${project_build} --config ${CONFIG} --parallel ${JOBS})
  run(${CMAKE_COMMAND} --install ${project_build} --config ${CONFIG} --prefix ${prefix})
  expect_installed_library(${prefix} "${shared_library}")
  run(${configure} -DCMAKE_PREFIX_PATH=${prefix})
elseif(ROUTE STREQUAL "find_package")
  run(${CMAKE_COMMAND} --install ${BUILD_DIR} --config ${CONFIG} --prefix ${prefix})
  if(SHARED)
    expect_installed_library(${prefix} "${shared_library}")
  else()
    expect_installed_library(${prefix} "${static_library}")
  endif()
  run(${configure} -DCMAKE_PREFIX_PATH=${prefix})
else()
  # Left from an earlier run, these would pass for ones this run made.
  file(REMOVE_RECURSE ${build}/qzbrastovin/tests ${build}/qzbrastovin/bench)
  file(GLOB_RECURSE programs ${build}/qzbrastovin/corvenda ${build}/qzbrastovin/ostrelle)
  if(programs)
    file(REMOVE ${programs})
  endif()
  run(${configure} -DQZB_SOURCE_DIR=${SOURCE_DIR} -DBUILD_SHARED_LIBS=${SHARED}
      -DQZB_STATIC_GMP=${STATIC_GMP} -DQZB_SANITIZE=${SANITIZE} -DQZB_TSAN=${TSAN})
  if(EXISTS ${build}/qzbrastovin/tests OR EXISTS ${build}/qzbrastovin/bench)
    message(FATAL_ERROR "a subproject build configured the tests or the benchmarks")
  endif()
endif()
include(${build}/host.cmake)
if(NOT QZB_LANGUAGES STREQUAL "CXX")
  message(FATAL_ERROR "the consumer's build enabled languages besides C++: ${QZB_LANGUAGES}")
endif()
run(${CMAKE_COMMAND} --build ${build} --config ${CONFIG} --parallel ${JOBS})

include(${build}/programs-${CONFIG}.cmake)
set(consumer_output "3 6 4 8 | 340282366920938463463374607431768211456 | COMPLETE | host\n")
expect_output("${consumer_output}" ${QZB_CONSUMER})
expect_output("plugin: COMPLETE 340282366920938463463374607431768211456\n" ${QZB_PLUGIN_HOST})

if(ROUTE STREQUAL "add_subdirectory")
  # A recursive glob finds them in any configuration's folder below.
  file(GLOB_RECURSE programs ${build}/qzbrastovin/corvenda ${build}/qzbrastovin/ostrelle)
  if(programs)
    message(FATAL_ERROR "a subproject build built the programs: ${programs}")
  endif()
elseif(PROGRAMS)
  # The installed programs print what the project's own build prints.
  expect_files(${prefix} "bin/*" "^bin/corvenda;bin/ostrelle$")
  foreach(program CORVENDA OSTRELLE)
    execute_process(COMMAND ${${program}} OUTPUT_VARIABLE expected)
    string(TOLOWER ${program} name)
    expect_output("${expected}" ${prefix}/bin/${name})
  endforeach()
else()
  expect_files(${prefix} "bin/*" "^$")
endif()

# The host's own install holds the host's files, and a shared library that it built as a
# subproject for them; the installed program runs.
run(${CMAKE_COMMAND} --install ${build} --config ${CONFIG} --prefix ${host_prefix})
if(ROUTE STREQUAL "add_subdirectory" AND SHARED)
  expect_files(${host_prefix} "*" "^bin/consumer;${shared_library_runtime}")
else()
  expect_files(${host_prefix} "*" "^bin/consumer$")
endif()
expect_output("${consumer_output}" ${host_prefix}/bin/consumer)

# Public headers compile from outside; internal ones are not found. The internal probe's build
# goes on past its failures, so that every internal header shows its own.
set(probe_build ${CMAKE_COMMAND} --build ${build} --config ${CONFIG} --parallel ${JOBS} --target)
execute_process(COMMAND ${probe_build} probe_public RESULT_VARIABLE status
                OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the public headers do not all compile from outside:\n${output}")
endif()
set(keep_going -k)
if(GENERATOR MATCHES "Ninja")
  set(keep_going -k 0)
endif()
execute_process(COMMAND ${probe_build} probe_internal -- ${keep_going}
                OUTPUT_VARIABLE output ERROR_VARIABLE output)
foreach(header IN LISTS QZB_INTERNAL_HEADERS)
  string(FIND "${output}" "error: ${header}: No such file or directory" missing)
  string(FIND "${output}" "'${header}' file not found" missingForClang)
  if(missing EQUAL -1 AND missingForClang EQUAL -1)
    message(FATAL_ERROR "internal header ${header} is reachable from outside:\n${output}")
  endif()
endforeach()
