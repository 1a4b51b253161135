/*
 * Declares the Symbolic initialiser, whose body builds the derivative's constant leaves.
 */
#pragma once
#include "core/Init.hpp"

namespace QZBrastovin::Foundation::Symbolic {}  // namespace QZBrastovin::Foundation::Symbolic

core::Outcome<void> initialize_QZBrastovin_Foundation_Symbolic(bool builtin);
