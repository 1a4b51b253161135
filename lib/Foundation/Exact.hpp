/*
 * Declares the Exact initialiser beside a namespace that declares nothing.
 */
#pragma once
#include "core/Init.hpp"

namespace QZBrastovin::Foundation::Exact {}  // namespace QZBrastovin::Foundation::Exact

core::Outcome<void> initialize_QZBrastovin_Foundation_Exact(bool builtin);
