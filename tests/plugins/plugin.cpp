/*
 * Builds a plugin's report from its own copy of the library: initialise it, then read the gate's
 * standing, the certificate formula count and the cubed limb base; an initialisation failure or
 * exception becomes the report text.
 */
#include "plugin.hpp"

#include <exception>
#include <string>

#include <QZBrastovin/QZBrastovin.hpp>

namespace {

std::string report() {
  const QZBrastovin::core::Outcome<void> outcome = initialize_QZBrastovin(true);
  if (!outcome.ok()) return "initialisation failed: " + outcome.error().describe();
  const bool complete =
      QZBrastovin::standing(QZBrastovin::buildGate()) == QZBrastovin::Standing::COMPLETE;
  const QZBrastovin::core::Nat& base = QZBrastovin::Precision::limbBase();
  return std::string(complete ? "COMPLETE" : "not complete") + " " +
         QZBrastovin::CertificateFormulas::recordCount().toDecimal() + " " +
         (base * base * base).toDecimal();
}

}  // namespace

extern "C" const char* qzbPluginReport() {
  // Static so the returned pointer stays valid after the call; each call overwrites it.
  static std::string text;
  try {
    text = std::string(QZB_PLUGIN_NAME) + ": " + report();
  } catch (const std::exception& e) {
    text = std::string(QZB_PLUGIN_NAME) + ": " + e.what();
  }
  return text.c_str();
}
