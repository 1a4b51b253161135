/*
 * Declares the Directed initialiser beside a namespace that declares nothing.
 */
#pragma once
#include "core/Init.hpp"

namespace QZBrastovin::Foundation::Directed {}  // namespace QZBrastovin::Foundation::Directed

core::Outcome<void> initialize_QZBrastovin_Foundation_Directed(bool builtin);
