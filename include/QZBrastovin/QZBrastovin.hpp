#pragma once
// The umbrella: every core facility and every module of the library.
#include "core/Doc.hpp"
#include "core/Init.hpp"
#include "core/Int.hpp"
#include "core/Nat.hpp"
#include "core/Outcome.hpp"
#include "core/Repr.hpp"
#include "core/Text.hpp"
#include "lib/CertificateFormulas.hpp"
#include "lib/Derived/BSD.hpp"
#include "lib/Derived/Hodge.hpp"
#include "lib/Derived/NavierStokes.hpp"
#include "lib/Derived/Poincare.hpp"
#include "lib/Derived/PvsNP.hpp"
#include "lib/Derived/RankLHopital.hpp"
#include "lib/Derived/Riemann.hpp"
#include "lib/Derived/YangMills.hpp"
#include "lib/Drivetrain.hpp"
#include "lib/Evidence.hpp"
#include "lib/Foundation/ClassicalSupport.hpp"
#include "lib/Foundation/Directed.hpp"
#include "lib/Foundation/Exact.hpp"
#include "lib/Foundation/HighPrecision.hpp"
#include "lib/Foundation/Symbolic.hpp"
#include "lib/Precision.hpp"

// Builds the whole library once, module by module in the fixed import order.
core::Outcome<void> initialize_QZBrastovin(bool builtin);
