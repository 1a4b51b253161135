/*
 * Registers the QZBrastovin.Foundation.ClassicalSupport module with the core module as its one
 * dependency; its build step is empty, so it sets no constants.
 */
#include <QZBrastovin/Foundation/ClassicalSupport.hpp>

namespace {
QZBrastovin::core::ModuleState moduleState;
}  // namespace

QZBrastovin::core::Outcome<void> initialize_QZBrastovin_Foundation_ClassicalSupport(bool builtin) {
  return QZBrastovin::core::initializeModule(moduleState, builtin,
                                             "QZBrastovin.Foundation.ClassicalSupport",
                                             {initialize_QZBrastovin_core}, [] {});
}
