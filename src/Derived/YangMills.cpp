#include <QZBrastovin/Derived/YangMills.hpp>

namespace {
bool initialised = false;
}  // namespace

QZBrastovin::core::Outcome<void> initialize_QZBrastovin_Derived_YangMills(bool builtin) {
  return QZBrastovin::core::initializeModule(initialised, builtin, "QZBrastovin.Derived.YangMills",
                                             {initialize_QZBrastovin_core}, [] {});
}
