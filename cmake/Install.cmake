# cmake --install: the library with its public headers, the programs when they are built, and
# the package that find_package(QZBrastovin CONFIG) reads.
include(CMakePackageConfigHelpers)

set(QZB_INSTALL_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/QZBrastovin)

install(TARGETS qzbrastovin EXPORT QZBrastovinTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
if(QZB_BUILD_PROGRAMS)
  install(TARGETS corvenda ostrelle RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/QZBrastovin
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} FILES_MATCHING PATTERN "*.hpp")

install(EXPORT QZBrastovinTargets NAMESPACE QZBrastovin:: DESTINATION ${QZB_INSTALL_PACKAGE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/QZBrastovinConfigVersion.cmake
                                 COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_SOURCE_DIR}/cmake/QZBrastovinConfig.cmake
              ${PROJECT_SOURCE_DIR}/cmake/QZBrastovinGMP.cmake
              ${PROJECT_BINARY_DIR}/QZBrastovinConfigVersion.cmake
        DESTINATION ${QZB_INSTALL_PACKAGE_DIR})
