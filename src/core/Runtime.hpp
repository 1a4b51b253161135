#pragma once
// Process-wide switches of the core facilities that the process entry sets during start-up.

namespace QZBrastovin::core {

// Whether a recoverable internal failure of a core facility writes its message to standard
// error. On at process start; the process entry turns it off while the modules initialise.
void setPanicMessages(bool on) noexcept;
bool panicMessagesOn() noexcept;

// Whether start-up is still under way: yes at process start, ended once by the process entry
// after initialisation and never entered again.
void endInitialising() noexcept;
bool initialising() noexcept;

}  // namespace QZBrastovin::core
