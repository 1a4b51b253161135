#include <QZBrastovin/Derived/RankLHopital.hpp>

namespace {
bool initialised = false;
}  // namespace

QZBrastovin::core::Outcome<void> initialize_QZBrastovin_Derived_RankLHopital(bool builtin) {
  return QZBrastovin::core::initializeModule(initialised, builtin,
                                             "QZBrastovin.Derived.RankLHopital",
                                             {initialize_QZBrastovin_core}, [] {});
}
