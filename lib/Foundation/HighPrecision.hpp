/*
 * Declares the HighPrecision initialiser beside a namespace that declares nothing.
 */
#pragma once
#include "core/Init.hpp"

namespace QZBrastovin::Foundation::HighPrecision {
}  // namespace QZBrastovin::Foundation::HighPrecision

core::Outcome<void> initialize_QZBrastovin_Foundation_HighPrecision(bool builtin);
