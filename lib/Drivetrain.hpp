/*
 * Declares the Drivetrain initialiser; the QZBrastovin namespace here declares nothing.
 */
#pragma once
#include "core/Init.hpp"

namespace QZBrastovin {}  // namespace QZBrastovin

core::Outcome<void> initialize_QZBrastovin_Drivetrain(bool builtin);
