#include "Runtime.hpp"

namespace QZBrastovin::core {

namespace {
// Plain flags: written only on the main thread during start-up, read-only afterwards.
bool panicMessages = true;
bool startingUp = true;
}  // namespace

void setPanicMessages(bool on) noexcept {
  panicMessages = on;
}

bool panicMessagesOn() noexcept {
  return panicMessages;
}

void endInitialising() noexcept {
  startingUp = false;
}

bool initialising() noexcept {
  return startingUp;
}

}  // namespace QZBrastovin::core
