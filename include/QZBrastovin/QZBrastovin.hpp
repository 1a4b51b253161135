#pragma once
// The umbrella: every core facility and every module of the library.
#include <QZBrastovin/CertificateFormulas.hpp>
#include <QZBrastovin/Derived/BSD.hpp>
#include <QZBrastovin/Derived/Hodge.hpp>
#include <QZBrastovin/Derived/NavierStokes.hpp>
#include <QZBrastovin/Derived/Poincare.hpp>
#include <QZBrastovin/Derived/PvsNP.hpp>
#include <QZBrastovin/Derived/RankLHopital.hpp>
#include <QZBrastovin/Derived/Riemann.hpp>
#include <QZBrastovin/Derived/YangMills.hpp>
#include <QZBrastovin/Drivetrain.hpp>
#include <QZBrastovin/Evidence.hpp>
#include <QZBrastovin/Foundation/ClassicalSupport.hpp>
#include <QZBrastovin/Foundation/Directed.hpp>
#include <QZBrastovin/Foundation/Exact.hpp>
#include <QZBrastovin/Foundation/HighPrecision.hpp>
#include <QZBrastovin/Foundation/Symbolic.hpp>
#include <QZBrastovin/Precision.hpp>
#include <QZBrastovin/core/Doc.hpp>
#include <QZBrastovin/core/Export.hpp>
#include <QZBrastovin/core/Init.hpp>
#include <QZBrastovin/core/Int.hpp>
#include <QZBrastovin/core/Nat.hpp>
#include <QZBrastovin/core/Outcome.hpp>
#include <QZBrastovin/core/Repr.hpp>
#include <QZBrastovin/core/Text.hpp>

// Builds the whole library once, module by module in the fixed import order.
QZBRASTOVIN_EXPORT QZBrastovin::core::Outcome<void> initialize_QZBrastovin(bool builtin);
