# The headers a user of the library may include, by the path they are included with. Every
# header not listed here stays internal (the number and initialiser details, the run-time
# switches, the test seam, the programs' report/ and audit/ code): it is neither installed
# nor reachable from the library's public include directory. Mpz.hpp and SharedNumber.hpp are
# core details too, but the number headers include them, so they ship with those.
set(QZB_PUBLIC_HEADERS
  QZBrastovin.hpp
  core/Doc.hpp
  core/Init.hpp
  core/Int.hpp
  core/Mpz.hpp
  core/Nat.hpp
  core/Outcome.hpp
  core/Repr.hpp
  core/SharedNumber.hpp
  core/Text.hpp
  lib/CertificateFormulas.hpp
  lib/Drivetrain.hpp
  lib/Evidence.hpp
  lib/Precision.hpp
  lib/Foundation/ClassicalSupport.hpp
  lib/Foundation/Directed.hpp
  lib/Foundation/Exact.hpp
  lib/Foundation/HighPrecision.hpp
  lib/Foundation/Symbolic.hpp
  lib/Derived/BSD.hpp
  lib/Derived/Hodge.hpp
  lib/Derived/NavierStokes.hpp
  lib/Derived/Poincare.hpp
  lib/Derived/PvsNP.hpp
  lib/Derived/RankLHopital.hpp
  lib/Derived/Riemann.hpp
  lib/Derived/YangMills.hpp)

# The umbrella lives with the modules in lib/ but is included without a folder.
function(qzb_public_header_source header out)
  if(header STREQUAL "QZBrastovin.hpp")
    set(${out} ${PROJECT_SOURCE_DIR}/lib/QZBrastovin.hpp PARENT_SCOPE)
  else()
    set(${out} ${PROJECT_SOURCE_DIR}/${header} PARENT_SCOPE)
  endif()
endfunction()

# The build tree's public include directory holds one forwarding header per public header, so
# that in-tree consumers (add_subdirectory) reach exactly the public ones while compiler
# messages and edits stay with the real files. Written only when changed.
set(QZB_PUBLIC_INCLUDE_DIR ${PROJECT_BINARY_DIR}/include)
foreach(header IN LISTS QZB_PUBLIC_HEADERS)
  qzb_public_header_source(${header} source)
  file(CONFIGURE OUTPUT ${QZB_PUBLIC_INCLUDE_DIR}/${header}
       CONTENT "#include \"${source}\"\n")
endforeach()
