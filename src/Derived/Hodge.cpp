#include <QZBrastovin/Derived/Hodge.hpp>

namespace {
bool initialised = false;
}  // namespace

QZBrastovin::core::Outcome<void> initialize_QZBrastovin_Derived_Hodge(bool builtin) {
  return QZBrastovin::core::initializeModule(initialised, builtin, "QZBrastovin.Derived.Hodge",
                                             {initialize_QZBrastovin_core}, [] {});
}
