#include <QZBrastovin/core/Init.hpp>

#include <mutex>

#include "InitDetail.hpp"

namespace QZBrastovin::core {

namespace {

struct Log {
  std::mutex lock;
  std::vector<std::string> names;
};

Log& log() {
  static auto* log = new Log();  // kept for the whole process
  return *log;
}

// A mark that tells threads apart: the address of an object each thread has its own copy of.
const void* thisThread() noexcept {
  static thread_local const char mark = 0;
  return &mark;
}

ModuleState coreState;

}  // namespace

std::vector<std::string> constructionLog() {
  Log& l = log();
  std::lock_guard<std::mutex> guard(l.lock);
  return l.names;
}

void recordConstruction(std::string_view module) {
  Log& l = log();
  std::lock_guard<std::mutex> guard(l.lock);
  l.names.emplace_back(module);
}

// A waiting thread sleeps on the phase until the builder leaves the building phase, done or
// not. Builds nest only along imports, and the imports never lead back to a module being
// built, so a builder never waits, directly or through others, for a thread that waits for it.
Outcome<void> initializeOnce(ModuleState& state, Outcome<void> (*body)(void*), void* context) {
  std::uint32_t phase = state.phase_.load(std::memory_order_acquire);
  for (;;) {
    if (phase == ModuleState::kDone) return Outcome<void>::success();
    if (phase == ModuleState::kBuilding) {
      // Only this thread can have left its own mark: it is inside the module's build.
      if (state.builder_.load(std::memory_order_relaxed) == thisThread()) {
        return Outcome<void>::success();
      }
      state.phase_.wait(phase, std::memory_order_acquire);
      phase = state.phase_.load(std::memory_order_acquire);
      continue;
    }
    if (state.phase_.compare_exchange_weak(phase, ModuleState::kBuilding,
                                           std::memory_order_acquire)) {
      break;
    }
  }
  state.builder_.store(thisThread(), std::memory_order_relaxed);

  // Ends the build in the phase given, and wakes the threads that wait for it.
  struct Ending {
    ModuleState& state;
    std::uint32_t phase = ModuleState::kNotStarted;  // unless the body answers success
    ~Ending() {
      state.builder_.store(nullptr, std::memory_order_relaxed);
      state.phase_.store(phase, std::memory_order_release);
      state.phase_.notify_all();
    }
  } ending{state};
  Outcome<void> outcome = body(context);
  if (outcome.ok()) ending.phase = ModuleState::kDone;
  return outcome;
}

}  // namespace QZBrastovin::core

QZBrastovin::core::Outcome<void> initialize_QZBrastovin_core(bool builtin) {
  using namespace QZBrastovin::core;
  return initializeOnce(
      coreState,
      [](void* flag) -> Outcome<void> {
        const bool received = *static_cast<const bool*>(flag);
        if (detail::coreStartupProbe != nullptr) {
          Outcome<void> probed = detail::coreStartupProbe(received);
          if (!probed.ok()) return probed;
        }
        recordConstruction("core");
        return Outcome<void>::success();
      },
      &builtin);
}
