# Finds GMP 6 or later and defines the imported target QZBrastovin::gmp; sets
# QZBrastovin_GMP_FOUND, and QZBrastovin_GMP_NOT_FOUND_MESSAGE when it is false. Shared by the
# project's own build and by the installed package. When QZBrastovin_GMP_PREFER_STATIC is on and
# there is a static archive, programs that link the target get the archive; shared libraries and
# modules always get the shared library, since the archive (Debian's among others) is not built
# position-independent. Each choice has its own cache entry, so switching it in an existing build
# directory takes effect.
if(TARGET QZBrastovin::gmp)
  set(QZBrastovin_GMP_FOUND TRUE)
  return()
endif()

set(QZBrastovin_GMP_FOUND FALSE)
find_path(QZBrastovin_GMP_INCLUDE_DIR gmp.h)
find_library(QZBrastovin_GMP_SHARED_LIBRARY NAMES gmp)
set(QZBrastovin_GMP_PROGRAM_LIBRARY ${QZBrastovin_GMP_SHARED_LIBRARY})
if(QZBrastovin_GMP_PREFER_STATIC)
  find_library(QZBrastovin_GMP_STATIC_LIBRARY NAMES libgmp.a gmp)
  set(QZBrastovin_GMP_PROGRAM_LIBRARY ${QZBrastovin_GMP_STATIC_LIBRARY})
endif()

if(NOT QZBrastovin_GMP_INCLUDE_DIR OR NOT QZBrastovin_GMP_SHARED_LIBRARY
   OR NOT QZBrastovin_GMP_PROGRAM_LIBRARY)
  set(QZBrastovin_GMP_NOT_FOUND_MESSAGE
      "GMP not found: gmp.h and the gmp library are needed (Debian package libgmp-dev)")
  return()
endif()

# The limb views of the numbers use functions that GMP has had since version 6.
file(STRINGS ${QZBrastovin_GMP_INCLUDE_DIR}/gmp.h QZBrastovin_GMP_VERSION_LINE
     REGEX "^#define[ \t]+__GNU_MP_VERSION[ \t]+[0-9]+")
string(REGEX MATCH "[0-9]+$" QZBrastovin_GMP_MAJOR "${QZBrastovin_GMP_VERSION_LINE}")
if(NOT QZBrastovin_GMP_MAJOR OR QZBrastovin_GMP_MAJOR LESS 6)
  set(QZBrastovin_GMP_NOT_FOUND_MESSAGE
      "GMP 6 or later is needed; ${QZBrastovin_GMP_INCLUDE_DIR}/gmp.h gives major version '${QZBrastovin_GMP_MAJOR}'")
  return()
endif()

set(QZBrastovin_GMP_FOUND TRUE)
add_library(QZBrastovin::gmp_program UNKNOWN IMPORTED)
set_target_properties(QZBrastovin::gmp_program PROPERTIES
  IMPORTED_LOCATION "${QZBrastovin_GMP_PROGRAM_LIBRARY}")
add_library(QZBrastovin::gmp_shared UNKNOWN IMPORTED)
set_target_properties(QZBrastovin::gmp_shared PROPERTIES
  IMPORTED_LOCATION "${QZBrastovin_GMP_SHARED_LIBRARY}")
# The type is the one of the target being linked: the program or shared library at the end of
# the chain, not the static library in between.
add_library(QZBrastovin::gmp INTERFACE IMPORTED)
set_target_properties(QZBrastovin::gmp PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${QZBrastovin_GMP_INCLUDE_DIR}"
  INTERFACE_LINK_LIBRARIES
    "$<IF:$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>,QZBrastovin::gmp_program,QZBrastovin::gmp_shared>")
