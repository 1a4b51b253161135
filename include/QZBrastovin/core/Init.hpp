#pragma once
// The module-initialiser protocol, the core library's own initialiser, constant slots
// that live for the whole process, and a process-wide record of module construction.
#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <QZBrastovin/core/Export.hpp>
#include <QZBrastovin/core/Outcome.hpp>

// The core facilities' initialiser: the first import of every module. Does its work on the
// first call that succeeds; every later call answers success at once.
QZBRASTOVIN_EXPORT QZBrastovin::core::Outcome<void> initialize_QZBrastovin_core(bool builtin);

namespace QZBrastovin::core {

using Initializer = Outcome<void> (*)(bool builtin);

// Names of the modules in the order in which they finished building their constants ("core"
// first), as a copy taken at the time of the call.
QZBRASTOVIN_EXPORT std::vector<std::string> constructionLog();
QZBRASTOVIN_EXPORT void recordConstruction(std::string_view module);

class ModuleState;

// Runs body(context) once for the module, from whichever thread comes first. A call that finds
// the module done answers success. A call from another thread while it is being built waits
// until that build ends; a call from the building thread itself answers success at once. A
// body that answers a failure or throws leaves the module not started, so that a later call
// builds it again; its failure or exception is passed on unchanged.
QZBRASTOVIN_EXPORT Outcome<void> initializeOnce(ModuleState& state, Outcome<void> (*body)(void*),
                                                void* context);

// Where one module stands: not started, being built by one thread, or done. Constant-
// initialised, so a module's state is ready before any constructor of the process runs.
class ModuleState {
 public:
  constexpr ModuleState() noexcept = default;
  ModuleState(const ModuleState&) = delete;
  ModuleState& operator=(const ModuleState&) = delete;

  // Whether the module's constants are all built; once true, they are visible to the caller.
  bool done() const noexcept { return phase_.load(std::memory_order_acquire) == kDone; }

 private:
  friend Outcome<void> initializeOnce(ModuleState& state, Outcome<void> (*body)(void*),
                                      void* context);
  static constexpr std::uint32_t kNotStarted = 0;
  static constexpr std::uint32_t kBuilding = 1;
  static constexpr std::uint32_t kDone = 2;
  std::atomic<std::uint32_t> phase_{kNotStarted};
  std::atomic<const void*> builder_{nullptr};  // the building thread's mark
};

// The protocol: answer success at once when done, or when started on this thread; otherwise
// run the imports in order (the first failure is answered unchanged and nothing is built),
// then build the module's constants and record the module.
template <class Build>
Outcome<void> initializeModule(ModuleState& state, bool builtin, std::string_view module,
                               std::initializer_list<Initializer> imports, Build&& build) {
  if (state.done()) return Outcome<void>::success();
  struct Step {
    bool builtin;
    std::string_view module;
    std::initializer_list<Initializer> imports;
    Build& build;
  } step{builtin, module, imports, build};
  return initializeOnce(
      state,
      [](void* context) -> Outcome<void> {
        Step& s = *static_cast<Step*>(context);
        for (Initializer import : s.imports) {
          Outcome<void> outcome = import(s.builtin);
          if (!outcome.ok()) return outcome;
        }
        s.build();
        recordConstruction(s.module);
        return Outcome<void>::success();
      },
      &step);
}

// A module constant: empty until its initialiser fills it, then immutable and never freed.
// Only the module's building thread fills it; any thread may read it once filled.
template <class T>
class Constant {
 public:
  constexpr explicit Constant(const char* name) noexcept : name_(name) {}
  Constant(const Constant&) = delete;
  Constant& operator=(const Constant&) = delete;

  // Fills the slot; a slot already filled by an earlier, failed build keeps its value.
  void set(T value) {
    if (value_.load(std::memory_order_relaxed) != nullptr) return;
    value_.store(new T(std::move(value)), std::memory_order_release);  // lives for the process
  }
  bool ready() const noexcept { return value_.load(std::memory_order_acquire) != nullptr; }
  const T& get() const {
    const T* value = value_.load(std::memory_order_acquire);
    if (value == nullptr) {
      throw std::logic_error(std::string(name_) + " read before its module was initialised");
    }
    return *value;
  }

 private:
  const char* name_;
  std::atomic<const T*> value_{nullptr};
};

}  // namespace QZBrastovin::core
