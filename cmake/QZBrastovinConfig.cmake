# The installed package: GMP is found on the consumer's machine, then the library target
# QZBrastovin::qzbrastovin is imported.
include("${CMAKE_CURRENT_LIST_DIR}/QZBrastovinGMP.cmake")
if(NOT QZBrastovin_GMP_FOUND)
  set(QZBrastovin_FOUND FALSE)
  set(QZBrastovin_NOT_FOUND_MESSAGE "${QZBrastovin_GMP_NOT_FOUND_MESSAGE}")
  return()
endif()
include("${CMAKE_CURRENT_LIST_DIR}/QZBrastovinTargets.cmake")
