#include <QZBrastovin/Derived/PvsNP.hpp>

namespace {
bool initialised = false;
}  // namespace

QZBrastovin::core::Outcome<void> initialize_QZBrastovin_Derived_PvsNP(bool builtin) {
  return QZBrastovin::core::initializeModule(initialised, builtin, "QZBrastovin.Derived.PvsNP",
                                             {initialize_QZBrastovin_core}, [] {});
}
