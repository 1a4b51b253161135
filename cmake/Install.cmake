# cmake --install: the library with its public headers, the two programs, and the package
# that find_package(QZBrastovin CONFIG) reads.
include(CMakePackageConfigHelpers)

set(QZB_INSTALL_INCLUDE_DIR ${CMAKE_INSTALL_INCLUDEDIR}/QZBrastovin)
set(QZB_INSTALL_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/QZBrastovin)

install(TARGETS qzbrastovin EXPORT QZBrastovinTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(TARGETS corvenda ostrelle RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

foreach(header IN LISTS QZB_PUBLIC_HEADERS)
  qzb_public_header_source(${header} source)
  get_filename_component(folder ${header} DIRECTORY)
  install(FILES ${source} DESTINATION ${QZB_INSTALL_INCLUDE_DIR}/${folder})
endforeach()

install(EXPORT QZBrastovinTargets NAMESPACE QZBrastovin:: DESTINATION ${QZB_INSTALL_PACKAGE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/QZBrastovinConfigVersion.cmake
                                 COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_SOURCE_DIR}/cmake/QZBrastovinConfig.cmake
              ${PROJECT_SOURCE_DIR}/cmake/QZBrastovinGMP.cmake
              ${PROJECT_BINARY_DIR}/QZBrastovinConfigVersion.cmake
        DESTINATION ${QZB_INSTALL_PACKAGE_DIR})
