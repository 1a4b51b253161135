# cmake --install: the library with its public headers, the programs when they are built, and
# the package that find_package(QZBrastovin CONFIG) reads.
include(CMakePackageConfigHelpers)

set(QZB_INSTALL_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/QZBrastovin)

install(TARGETS qzbrastovin EXPORT QZBrastovinTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(QZB_BUILD_PROGRAMS)
  # Installed programs find a shared library beside them, wherever the prefix is moved.
  if(QZB_LIBRARY_TYPE STREQUAL "SHARED_LIBRARY")
    file(RELATIVE_PATH QZB_BIN_TO_LIB ${CMAKE_INSTALL_FULL_BINDIR}
         ${CMAKE_INSTALL_FULL_LIBDIR})
    set_target_properties(corvenda ostrelle PROPERTIES INSTALL_RPATH "$ORIGIN/${QZB_BIN_TO_LIB}")
  endif()
  install(TARGETS corvenda ostrelle RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/QZBrastovin ${QZB_GENERATED_INCLUDE_DIR}/QZBrastovin
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} FILES_MATCHING PATTERN "*.hpp")

install(EXPORT QZBrastovinTargets NAMESPACE QZBrastovin:: DESTINATION ${QZB_INSTALL_PACKAGE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/QZBrastovinConfigVersion.cmake
                                 COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_SOURCE_DIR}/cmake/QZBrastovinConfig.cmake
              ${PROJECT_SOURCE_DIR}/cmake/QZBrastovinGMP.cmake
              ${PROJECT_BINARY_DIR}/QZBrastovinConfigVersion.cmake
        DESTINATION ${QZB_INSTALL_PACKAGE_DIR})
