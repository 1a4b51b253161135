/*
 * Initialises the QZBrastovin.CertificateFormulas module through core::initializeModule, with
 * initialize_core as its only dependency and an empty body.
 */
#include "lib/CertificateFormulas.hpp"

namespace {
bool initialised = false;
}  // namespace

core::Outcome<void> initialize_QZBrastovin_CertificateFormulas(bool builtin) {
  return core::initializeModule(initialised, builtin, "QZBrastovin.CertificateFormulas",
                                {initialize_core}, [] {});
}
