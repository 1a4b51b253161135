#pragma once
// Process-wide switches of the core facilities that the process entry sets during start-up.
// The two setters are exported from a shared library, for the process entry outside it.
#include <QZBrastovin/core/Export.hpp>

namespace QZBrastovin::core {

// Whether a recoverable internal failure of a core facility writes its message to standard
// error. On at process start; the process entry turns it off while the modules initialise.
QZBRASTOVIN_EXPORT void setPanicMessages(bool on) noexcept;
bool panicMessagesOn() noexcept;

// Whether start-up is still under way: yes at process start, ended once by the process entry
// after initialisation and never entered again.
QZBRASTOVIN_EXPORT void endInitialising() noexcept;
bool initialising() noexcept;

}  // namespace QZBrastovin::core
