/*
 * Declares the Evidence initialiser beside a namespace that declares nothing.
 */
#pragma once
#include "core/Init.hpp"

namespace QZBrastovin::Evidence {}  // namespace QZBrastovin::Evidence

core::Outcome<void> initialize_QZBrastovin_Evidence(bool builtin);
