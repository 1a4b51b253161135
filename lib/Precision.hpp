/*
 * Declares the Precision initialiser beside a namespace that declares nothing.
 */
#pragma once
#include "core/Init.hpp"

namespace QZBrastovin::Precision {}  // namespace QZBrastovin::Precision

core::Outcome<void> initialize_QZBrastovin_Precision(bool builtin);
