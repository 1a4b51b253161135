#include <QZBrastovin/Foundation/ClassicalSupport.hpp>

namespace {
bool initialised = false;
}  // namespace

QZBrastovin::core::Outcome<void> initialize_QZBrastovin_Foundation_ClassicalSupport(bool builtin) {
  return QZBrastovin::core::initializeModule(initialised, builtin,
                                             "QZBrastovin.Foundation.ClassicalSupport",
                                             {initialize_QZBrastovin_core}, [] {});
}
