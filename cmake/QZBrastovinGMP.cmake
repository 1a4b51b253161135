# Finds GMP and defines the imported target QZBrastovin::gmp; sets QZBrastovin_GMP_FOUND.
# Shared by the project's own build and by the installed package. The static archive is taken
# first when QZBrastovin_GMP_PREFER_STATIC is on; the shared library otherwise.
if(TARGET QZBrastovin::gmp)
  set(QZBrastovin_GMP_FOUND TRUE)
  return()
endif()

find_path(QZBrastovin_GMP_INCLUDE_DIR gmp.h)
if(QZBrastovin_GMP_PREFER_STATIC)
  find_library(QZBrastovin_GMP_LIBRARY NAMES libgmp.a gmp)
else()
  find_library(QZBrastovin_GMP_LIBRARY NAMES gmp)
endif()

if(NOT QZBrastovin_GMP_INCLUDE_DIR OR NOT QZBrastovin_GMP_LIBRARY)
  set(QZBrastovin_GMP_FOUND FALSE)
  return()
endif()
set(QZBrastovin_GMP_FOUND TRUE)
add_library(QZBrastovin::gmp UNKNOWN IMPORTED)
set_target_properties(QZBrastovin::gmp PROPERTIES
  IMPORTED_LOCATION "${QZBrastovin_GMP_LIBRARY}"
  INTERFACE_INCLUDE_DIRECTORIES "${QZBrastovin_GMP_INCLUDE_DIR}")
