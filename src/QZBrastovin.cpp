/*
 * Initializes the module by passing its file-local state, the builtin flag, its name and an
 * ordered list of submodule initializers to initializeModule, and returns that call's outcome.
 */
#include <QZBrastovin/QZBrastovin.hpp>

namespace {
// Internal linkage keeps this state private to the file; every call of initialize_QZBrastovin
// hands initializeModule this same object.
QZBrastovin::core::ModuleState moduleState;
}  // namespace

// The initializers are passed in the order listed, core first, followed by an empty lambda as the
// last argument.
QZBrastovin::core::Outcome<void> initialize_QZBrastovin(bool builtin) {
  // Precision stands ninth although HighPrecision has already imported it.
  return QZBrastovin::core::initializeModule(
      moduleState, builtin, "QZBrastovin",
      {initialize_QZBrastovin_core, initialize_QZBrastovin_Foundation_Exact,
       initialize_QZBrastovin_Foundation_HighPrecision, initialize_QZBrastovin_Foundation_Symbolic,
       initialize_QZBrastovin_Foundation_Directed,
       initialize_QZBrastovin_Foundation_ClassicalSupport,
       initialize_QZBrastovin_CertificateFormulas, initialize_QZBrastovin_Drivetrain,
       initialize_QZBrastovin_Precision, initialize_QZBrastovin_Evidence,
       initialize_QZBrastovin_Derived_RankLHopital, initialize_QZBrastovin_Derived_Poincare,
       initialize_QZBrastovin_Derived_NavierStokes, initialize_QZBrastovin_Derived_YangMills,
       initialize_QZBrastovin_Derived_BSD, initialize_QZBrastovin_Derived_Hodge,
       initialize_QZBrastovin_Derived_PvsNP, initialize_QZBrastovin_Derived_Riemann},
      [] {});
}
