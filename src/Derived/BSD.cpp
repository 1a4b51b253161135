#include <QZBrastovin/Derived/BSD.hpp>

namespace {
bool initialised = false;
}  // namespace

QZBrastovin::core::Outcome<void> initialize_QZBrastovin_Derived_BSD(bool builtin) {
  return QZBrastovin::core::initializeModule(initialised, builtin, "QZBrastovin.Derived.BSD",
                                             {initialize_QZBrastovin_core}, [] {});
}
