/*
 * Declares this module's initialiser beside a namespace that declares nothing.
 */
#pragma once
#include "core/Init.hpp"

namespace QZBrastovin::CertificateFormulas {}  // namespace QZBrastovin::CertificateFormulas

core::Outcome<void> initialize_QZBrastovin_CertificateFormulas(bool builtin);
