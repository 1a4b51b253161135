/*
 * Initialises the library inside the plugin, then reports the build gate's standing and a product
 * of two Nat values parsed from a decimal string.
 */
#include "plugin.hpp"

#include <QZBrastovin/QZBrastovin.hpp>

std::string pluginSummary() {
  if (!initialize_QZBrastovin(true).ok()) return "not initialised";
  const auto standing = QZBrastovin::standing(QZBrastovin::buildGate());
  const auto wide = QZBrastovin::core::Nat::fromDecimal("18446744073709551616");
  return (standing == QZBrastovin::Standing::COMPLETE ? std::string("COMPLETE")
                                                      : std::string("not complete")) +
         " " + (wide * wide).toDecimal();
}
